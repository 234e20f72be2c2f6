#pragma once

#include <QStringList>

// Why a text could not be split into words.
enum class SplitError { None, UnclosedQuote, TrailingBackslash };

struct SplitResult
{
    QStringList words;
    SplitError error = SplitError::None;
};

// Splits `text` into words the way a POSIX shell does, without comments or expansions: blanks,
// tabs, CR and LF separate words; single quotes keep everything literally; inside double quotes
// a backslash escapes only `"` and `\`; outside quotes it escapes any character. On an error
// `words` holds what was split before it.
SplitResult split_shell_words(const QString &text);
