#include "chem/xyz.h"

#include "chem/elements.h"

#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QList<QByteArrayView> split_lines(const QByteArray &bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (bytes[at] != '\n' && bytes[at] != '\r')
            continue;
        lines.append(QByteArrayView(bytes).sliced(start, at - start));
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    if (start < bytes.size())
        lines.append(QByteArrayView(bytes).sliced(start));
    return lines;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

QList<QByteArrayView> fields(QByteArrayView line)
{
    QList<QByteArrayView> result;
    qsizetype at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_blank(line[at]))
            ++at;
        const qsizetype start = at;
        while (at < line.size() && !is_blank(line[at]))
            ++at;
        if (at > start)
            result.append(line.sliced(start, at - start));
    }
    return result;
}

// What a line holds, for an error text: its fields one blank apart, a long line cut short.
QString shown(QByteArrayView line)
{
    QByteArray joined;
    for (QByteArrayView field : fields(line))
        joined += (joined.isEmpty() ? "" : " ") + field.toByteArray();
    const QString text = QString::fromUtf8(joined);
    return text.size() <= 80 ? text : text.left(80) + u'…';
}

struct AtomLine
{
    bool readable = false; // a symbol and three finite coordinates
    std::optional<int> atomic_number;
    Atom atom;
};

AtomLine read_atom_line(QByteArrayView line)
{
    const QList<QByteArrayView> parts = fields(line);
    AtomLine result;
    if (parts.size() < 4)
        return result;
    double coordinates[3];
    for (int axis = 0; axis < 3; ++axis) {
        bool ok = false;
        coordinates[axis] = parts[axis + 1].toDouble(&ok);
        if (!ok || !std::isfinite(coordinates[axis]))
            return result;
    }
    result.readable = true;
    result.atomic_number = atomic_number(parts[0]);
    result.atom
        = {result.atomic_number.value_or(0), {coordinates[0], coordinates[1], coordinates[2]}};
    return result;
}

QString line_number(qsizetype index)
{
    return QString::number(index + 1);
}

} // namespace

XyzRead read_xyz(const QByteArray &bytes)
{
    const QList<QByteArrayView> lines = split_lines(bytes);
    XyzRead read;
    const auto fail = [&read](const QString &error) {
        read.frames.clear();
        read.error = error;
        return read;
    };

    qsizetype at = 0;
    qsizetype count_line = -1;
    qsizetype count = 0;
    while (true) {
        while (at < lines.size() && lines[at].trimmed().isEmpty())
            ++at;
        if (at == lines.size())
            break;
        const QList<QByteArrayView> count_fields = fields(lines[at]);
        bool is_number = false;
        const qlonglong written = count_fields.first().toLongLong(&is_number);
        if (!is_number || written < 0) {
            if (count_line >= 0 && read_atom_line(lines[at]).readable) {
                return fail(u"第%1行写着%2个原子，但第%3行又多出一个原子"_s.arg(
                    line_number(count_line), QString::number(count), line_number(at)));
            }
            return fail(u"第%1行应是原子数，却是“%2”"_s.arg(line_number(at), shown(lines[at])));
        }
        if (written == 0)
            return fail(u"第%1行的原子数是0，没有原子"_s.arg(line_number(at)));
        count_line = at;
        count = written;

        XyzFrame frame;
        const qsizetype comment_line = count_line + 1;
        if (comment_line < lines.size())
            frame.comment = QString::fromUtf8(lines[comment_line]);
        frame.molecule.atoms.reserve(std::min<qsizetype>(count, lines.size()));
        at = comment_line + 1;
        while (frame.molecule.atoms.size() < count) {
            if (at >= lines.size() || lines[at].trimmed().isEmpty()) {
                return fail(u"第%1行写着%2个原子，但只有%3个原子行"_s.arg(line_number(count_line),
                    QString::number(count), QString::number(frame.molecule.atoms.size())));
            }
            const AtomLine atom = read_atom_line(lines[at]);
            if (!atom.readable) {
                return fail(u"第%1行读不出原子（应为元素符号和三个坐标）：“%2”"_s.arg(
                    line_number(at), shown(lines[at])));
            }
            if (!atom.atomic_number) {
                return fail(u"第%1行的元素符号“%2”无法识别"_s.arg(
                    line_number(at), QString::fromUtf8(fields(lines[at]).first())));
            }
            frame.molecule.atoms.append(atom.atom);
            ++at;
        }
        read.frames.append(frame);
    }
    if (read.frames.isEmpty())
        return fail(u"文件是空的，没有原子"_s);
    return read;
}

std::optional<FrameEnergy> frame_energy(const QString &comment)
{
    static const QRegularExpression energy(uR"(\benergy:\s*(\S+))"_s);
    static const QRegularExpression gnorm(uR"(\bgnorm:\s*(\S+))"_s);
    const QRegularExpressionMatch energy_match = energy.match(comment);
    if (!energy_match.hasMatch())
        return std::nullopt;
    bool ok = false;
    FrameEnergy result;
    result.energy = energy_match.captured(1).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const QRegularExpressionMatch gnorm_match = gnorm.match(comment);
    if (gnorm_match.hasMatch()) {
        const double value = gnorm_match.captured(1).toDouble(&ok);
        if (ok)
            result.gradient_norm = value;
    }
    return result;
}
