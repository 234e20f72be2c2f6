#include "calc/structure_check.h"

#include "chem/xyz.h"

#include <QRegularExpression>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString not_started = u"计算未开始。\n"_s;

// The value after the last `option`, when it is a whole number; a number too large to hold is
// taken as the largest that can.
std::optional<qint64> last_whole_value(const QStringList &arguments, const QString &option)
{
    const qsizetype at = arguments.lastIndexOf(option);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    const QString text = arguments[at + 1].trimmed();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok)
        return value;
    static const QRegularExpression digits(u"^[+-]?[0-9]+$"_s);
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.startsWith(u'-') ? std::numeric_limits<qint64>::min() / 2
                                 : std::numeric_limits<qint64>::max() / 2;
}

} // namespace

QString check_structure(
    const QByteArray &xyz_bytes, const QString &file_name, const QStringList &arguments)
{
    const XyzRead read = read_xyz(xyz_bytes);
    if (!read.error.isEmpty())
        return u"结构文件 %1 读不出来：%2。"_s.arg(file_name, read.error) + not_started;
    if (read.frames.size() > 1)
        return u"文件里有 %1 个分子，一次只能算一个啦。"_s.arg(read.frames.size()) + not_started;

    // A charge or multiplicity xtb cannot read is xtb's to report.
    const std::optional<qint64> charge = last_whole_value(arguments, u"--chrg"_s);
    const std::optional<qint64> unpaired = last_whole_value(arguments, u"--uhf"_s);
    if (!charge)
        return {};
    qint64 nuclear_charge = 0;
    for (const Atom &atom : read.frames.constFirst().molecule.atoms)
        nuclear_charge += atom.atomic_number;
    const qint64 electrons = nuclear_charge - *charge;
    const QString count
        = u"电子数 %1（核电荷 %2 减去电荷 %3）"_s.arg(electrons).arg(nuclear_charge).arg(*charge);
    if (electrons <= 0)
        return count + u"，没有电子可算。"_s + not_started;
    if (!unpaired)
        return {};
    const qint64 multiplicity = *unpaired + 1;
    if (multiplicity < 1)
        return u"自旋多重度 %1 不可能，至少是 1。"_s.arg(multiplicity) + not_started;
    if (*unpaired > electrons) {
        return count
            + u"少于自旋多重度 %1 要的 %2 个未成对电子。"_s.arg(multiplicity).arg(*unpaired)
            + not_started;
    }
    if ((electrons - *unpaired) % 2 != 0) {
        return count
            + u"与自旋多重度 %1 不符：奇数个电子要偶数的多重度，偶数个电子要奇数的多重度。"_s.arg(
                multiplicity)
            + not_started;
    }
    return {};
}
