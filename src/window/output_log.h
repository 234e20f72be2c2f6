#pragma once

#include <QString>
#include <optional>

// The about text appended after every finished or failed run and at the end of a saved log.
QString author_info();

// True when the text holds nothing but white space in the Unicode sense (U+3000 included).
bool is_blank(const QString &text);

// The saved log: the pane's text and a newline, the MD input when the task is exactly "md",
// then the about text. No log when everything before the about text is blank.
std::optional<QString> assemble_log(
    const QString &pane_text, const QString &task, const QString &md_text, const QString &about);
