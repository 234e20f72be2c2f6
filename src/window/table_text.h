#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A table as text for other programs: tab-separated for the clipboard (spreadsheets take it as
// cells when pasted), CSV for a file.

// A line a row; tabs and line breaks inside a cell become blanks.
QString tab_separated(const QStringList &headers, const QList<QStringList> &rows);

// RFC 4180: a cell with a comma, a quote or a line break is quoted, its quotes doubled; lines
// end in CR LF. UTF-8 with a byte order mark, without which spreadsheet programs on Windows
// take the file for the local code page and garble its Chinese.
QByteArray csv_bytes(const QStringList &headers, const QList<QStringList> &rows);
