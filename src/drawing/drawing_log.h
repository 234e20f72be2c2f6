#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <cstdio>

// The drawing server's own records.
Q_DECLARE_LOGGING_CATEGORY(app_log)
// The HTTP server's start-up and request lines.
Q_DECLARE_LOGGING_CATEGORY(server_log)

// One record as it is written: level name in capitals, the logger's name and the message, joined
// by colons, with a line end. A message that carries a trace holds it on the lines after its first.
QByteArray log_line(QtMsgType type, const char *category, const QString &message);

// From the first call on, the whole process logs debug and above to `stream`, one record at a
// time; later calls change nothing. Nothing is logged before it.
void start_drawing_log(std::FILE *stream = stderr);

// Writes bytes that are not a record (a child's error output) to the same stream, between records.
void write_to_log_stream(const QByteArray &bytes);
