#include "calc/output_lines.h"

#include <QStringDecoder>
#include <algorithm>
#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool is_line_end(char c)
{
    return c == '\n' || c == '\r';
}

// The pane shows these signs in ASCII. Every replacement is ASCII, so one pass gives what the
// five replacements one after the other would give, without moving the text five times.
QString spell_out_signs(const QString &text)
{
    const auto is_sign = [](QChar c) {
        return c == u'\u00C5' || c == u'\u00B0' || c == u'\u03B1' || c == u'\u03B2'
            || c == u'\u03B3';
    };
    auto run_start = std::find_if(text.cbegin(), text.cend(), is_sign);
    if (run_start == text.cend())
        return text;
    QString spelled;
    spelled.reserve(text.size() + text.size() / 8);
    spelled.append(QStringView(text.cbegin(), run_start));
    while (run_start != text.cend()) {
        switch (run_start->unicode()) {
        case 0x00C5:
            spelled += u'A';
            break;
        case 0x00B0:
            spelled += u"deg"_s;
            break;
        case 0x03B1:
            spelled += u"alpha"_s;
            break;
        case 0x03B2:
            spelled += u"beta"_s;
            break;
        default:
            spelled += u"gamma"_s;
            break;
        }
        const auto run_end = std::find_if(run_start + 1, text.cend(), is_sign);
        spelled.append(QStringView(run_start + 1, run_end));
        run_start = run_end;
    }
    return spelled;
}

// Decodes complete lines whose line ends are already LF.
QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    // Only text with non-ASCII bytes can hold a sign; most of xtb's output has none.
    if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }))
        return text;
    return spell_out_signs(text);
}

} // namespace

QString OutputLineDecoder::take_lines(QByteArrayView bytes)
{
    // The kept tail holds no line end except perhaps a held-back CR as its last byte, so only
    // that byte and the new ones need searching.
    const qsizetype searched_from = std::max<qsizetype>(m_pending.size() - 1, 0);
    m_pending.append(bytes);
    qsizetype end = m_pending.size();
    if (end > 0 && m_pending.at(end - 1) == '\r')
        --end;
    const auto stop = std::make_reverse_iterator(m_pending.cbegin() + searched_from);
    const auto found
        = std::find_if(std::make_reverse_iterator(m_pending.cbegin() + end), stop, is_line_end);
    if (found == stop)
        return {};

    const qsizetype cut = found.base() - m_pending.cbegin();
    const QByteArrayView complete = QByteArrayView(m_pending).first(cut);
    QString text;
    if (complete.contains('\r')) {
        QByteArray lines = complete.toByteArray();
        lines.replace("\r\n", "\n");
        lines.replace('\r', '\n');
        text = decode(lines);
    } else {
        text = decode(complete);
    }
    m_pending.remove(0, cut);
    return text;
}

QString OutputLineDecoder::finish()
{
    QByteArray rest = std::exchange(m_pending, QByteArray());
    if (rest.endsWith('\r'))
        rest.back() = '\n';
    return decode(rest);
}
