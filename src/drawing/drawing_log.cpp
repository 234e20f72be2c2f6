/*
 * Formats log records and, once started, takes over the process's Qt messages and writes them to
 * one stream. The handler builds the whole line before it takes the mutex, so threads wait for
 * each other only while writing. The stream is set before the handler is installed, because the
 * handler writes to it straight away.
 */
#include "drawing/drawing_log.h"

#include <mutex>

Q_LOGGING_CATEGORY(app_log, "app")
Q_LOGGING_CATEGORY(server_log, "server")
Q_LOGGING_CATEGORY(obabel_log, "obabel")

namespace {

std::mutex log_mutex;
std::FILE *log_stream = nullptr;

// The names are shifted against Qt's: QtCriticalMsg is written as ERROR and QtFatalMsg as
// CRITICAL.
const char *level_name(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "DEBUG";
    case QtInfoMsg:
        return "INFO";
    case QtWarningMsg:
        return "WARNING";
    case QtCriticalMsg:
        return "ERROR";
    case QtFatalMsg:
        return "CRITICAL";
    }
    return "UNKNOWN";
}

void handle_message(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = log_line(type, context.category, message);
    const std::lock_guard lock(log_mutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), log_stream);
    // Flushed for each record, since Qt ends the process after a fatal message.
    std::fflush(log_stream);
}

} // namespace

QString escape_controls(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            escaped += u"\\n";
        else if (u == u'\r')
            escaped += u"\\r";
        else if (u == u'\t')
            escaped += u"\\t";
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            escaped += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

QByteArray log_line(QtMsgType type, const char *category, const QString &message)
{
    QByteArray line = level_name(type);
    line += ':';
    line += category ? category : "default";
    line += ':';
    // Line feeds stay: they separate a record's trace lines.
    const QStringList lines = message.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            line += '\n';
        // Escaped only after the split, or the line feeds between trace lines would become \n as
        // well.
        line += escape_controls(lines[i]).toUtf8();
    }
    line += '\n';
    return line;
}

void start_drawing_log(std::FILE *stream)
{
    {
        const std::lock_guard lock(log_mutex);
        if (log_stream)
            return;
        log_stream = stream;
    }
    qInstallMessageHandler(handle_message);
    // Everything from debug up, except Qt's own categories: their per-event records would flood
    // the stream and slow the window down.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\nqt.*.debug=false"));
}
