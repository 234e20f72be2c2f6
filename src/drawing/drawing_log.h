#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <cstdio>

// The drawing server's own records.
Q_DECLARE_LOGGING_CATEGORY(app_log)
// The HTTP server's start-up and request lines.
Q_DECLARE_LOGGING_CATEGORY(server_log)
// What obabel writes to its error output during an export.
Q_DECLARE_LOGGING_CATEGORY(obabel_log)

// Control characters written as escapes (\n, \r, \t, \uXXXX), so that a text stays on one line
// and cannot steer a terminal; every other character, a backslash too, stays as it is.
QString escape_controls(QStringView text);

// One record as it is written: level name in capitals, the logger's name and the message, joined
// by colons, with a line end. A message that carries a trace holds it on the lines after its first;
// any other control character in the message is escaped.
QByteArray log_line(QtMsgType type, const char *category, const QString &message);

// From the first call on, the whole process logs debug and above to `stream`, one record at a
// time; later calls change nothing. Nothing is logged before it.
void start_drawing_log(std::FILE *stream = stderr);
