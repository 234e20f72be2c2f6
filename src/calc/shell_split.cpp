/*
 * Makes one pass over the text from left to right. Each character ends the current word, adds to
 * it, or opens a quoted stretch that is consumed whole before the pass goes on. Pieces that touch
 * join into one word, and an error returns at once without the unfinished word.
 */
#include "calc/shell_split.h"

#include <utility>

namespace {

bool is_separator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

SplitResult split_shell_words(const QString &text)
{
    SplitResult result;
    QString word;
    // A word may be empty (a pair of quotes), so whether one is open is tracked apart from its
    // text.
    bool in_word = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (is_separator(c)) {
            if (in_word)
                result.words.append(std::exchange(word, QString()));
            in_word = false;
            continue;
        }
        in_word = true;
        if (c == u'\\') {
            if (++i == size) {
                result.error = SplitError::TrailingBackslash;
                return result;
            }
            word += text[i];
        } else if (c == u'\'') {
            const qsizetype close = text.indexOf(u'\'', i + 1);
            if (close < 0) {
                result.error = SplitError::UnclosedQuote;
                return result;
            }
            word += QStringView(text).sliced(i + 1, close - i - 1);
            // Leaves i on the closing quote, which the loop's increment then steps over, so a'b
            // c'd gives the single word ab cd.
            i = close;
        } else if (c == u'"') {
            for (++i;; ++i) {
                if (i == size) {
                    result.error = SplitError::UnclosedQuote;
                    return result;
                }
                const QChar q = text[i];
                if (q == u'"')
                    break;
                // Before any other character the backslash itself is kept: "a\n" in double quotes
                // stays three characters long.
                if (q == u'\\' && i + 1 < size && (text[i + 1] == u'"' || text[i + 1] == u'\\'))
                    ++i;
                word += text[i];
            }
        } else {
            word += c;
        }
    }
    if (in_word)
        result.words.append(word);
    return result;
}
