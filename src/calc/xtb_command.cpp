#include "calc/xtb_command.h"

#include "calc/shell_split.h"
#include "calc/xtb_files.h"

#include <QRegularExpression>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Any Unicode decimal digit counts, as it does for the multiplicity.
const QRegularExpression gfn_method(QRegularExpression::anchoredPattern(u"gfn(\\d+)(?:-xtb)?"_s),
    QRegularExpression::UseUnicodePropertiesOption);

// Adds one to a run of ASCII digits without leading zeros ("" stands for zero).
QString increment(QString digits)
{
    qsizetype i = digits.size();
    while (i > 0 && digits[i - 1] == u'9')
        digits[--i] = u'0';
    if (i == 0)
        return digits.prepend(u'1');
    digits[i - 1] = QChar(digits[i - 1].unicode() + 1);
    return digits;
}

// Subtracts one from a run of ASCII digits without leading zeros that is not zero.
QString decrement(QString digits)
{
    qsizetype i = digits.size();
    while (digits[i - 1] == u'0')
        digits[--i] = u'9';
    digits[i - 1] = QChar(digits[i - 1].unicode() - 1);
    if (digits.startsWith(u'0') && digits.size() > 1)
        digits.remove(0, 1);
    return digits;
}

// The multiplicity minus one in plain decimal, or nothing when the text is not a whole number.
// The arithmetic is done on the digits, so no size of number is refused.
std::optional<QString> unpaired_electrons(const QString &multiplicity)
{
    const QString text = multiplicity.trimmed();
    QStringView rest(text);
    bool negative = false;
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.front() == u'-';
        rest = rest.sliced(1);
    }
    if (rest.isEmpty())
        return std::nullopt;
    QString digits;
    for (const char32_t c : rest.toUcs4()) {
        if (QChar::category(c) != QChar::Number_DecimalDigit)
            return std::nullopt;
        if (!digits.isEmpty() || QChar::digitValue(c) != 0)
            digits += QLatin1Char(char('0' + QChar::digitValue(c)));
    }
    if (digits.isEmpty() || negative)
        return u"-"_s + increment(digits);
    return decrement(digits);
}

} // namespace

XtbCommand build_xtb_command(const XtbSettings &settings)
{
    XtbCommand command;
    QStringList &args = command.arguments;
    args << u"xtb"_s << settings.xyz_file;

    if (settings.method.startsWith(u"gfnff"_s)) {
        args << u"--gfnff"_s;
    } else if (const auto match = gfn_method.match(settings.method); match.hasMatch()) {
        args << u"--gfn"_s << match.captured(1);
    } else {
        command.end = CommandEnd::UnknownMethod;
        return command;
    }

    if (settings.task == u"md"_s)
        args << u"--md"_s << u"--input"_s << xtb_files::md_input;
    else
        args << u"--"_s + settings.task << settings.convergence;

    args << u"--chrg"_s << settings.charge;
    const auto uhf = unpaired_electrons(settings.spin);
    if (!uhf) {
        command.end = CommandEnd::SpinNotWhole;
        return command;
    }
    args << u"--uhf"_s << *uhf;

    if (settings.solvent != u"none"_s)
        args << u"--alpb"_s << settings.solvent;
    if (settings.molden)
        args << u"--molden"_s;

    const QString custom = settings.custom_params.trimmed();
    if (!custom.isEmpty()) {
        const SplitResult split = split_shell_words(custom);
        if (split.error != SplitError::None) {
            command.end = CommandEnd::CustomNotSplittable;
            return command;
        }
        args << split.words;
    }
    return command;
}
