#include "batch/safe_name.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype longest_name = 40;

bool allowed_in_file_name(char32_t c)
{
    // Marks belong to the letters of many scripts (Devanagari's vowel signs, for one).
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'-' || c == U'_' || c == U'.';
}

QList<char32_t> trimmed_ends(QList<char32_t> name)
{
    const auto trimmed = [](char32_t c) { return c == U'.' || c == U'_'; };
    while (!name.isEmpty() && trimmed(name.back()))
        name.removeLast();
    while (!name.isEmpty() && trimmed(name.front()))
        name.removeFirst();
    return name;
}

// Windows opens the device instead of a file for these names, also with any extension after
// them ("CON.xyz").
bool reserved_on_windows(const QString &name)
{
    static const QRegularExpression device(u"^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"_s,
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

} // namespace

QString safe_file_name(const QString &name)
{
    // Code points, not UTF-16 units: a letter outside the basic plane stays whole.
    QList<char32_t> safe;
    for (const char32_t c : name.toUcs4()) {
        const char32_t written = allowed_in_file_name(c) ? c : U'_';
        if (written == U'_' && !safe.isEmpty() && safe.back() == U'_')
            continue;
        safe.append(written);
    }
    safe = trimmed_ends(safe);
    if (safe.size() > longest_name)
        safe = trimmed_ends(safe.first(longest_name));
    if (safe.isEmpty())
        return u"mol"_s;
    const QString result = QString::fromUcs4(safe.constData(), safe.size());
    return reserved_on_windows(result) ? u'_' + result : result;
}
