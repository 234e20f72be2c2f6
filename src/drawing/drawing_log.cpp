#include "drawing/drawing_log.h"

#include <mutex>

Q_LOGGING_CATEGORY(app_log, "app")
Q_LOGGING_CATEGORY(server_log, "server")

namespace {

std::mutex log_mutex;
std::FILE *log_stream = nullptr;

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

void write_locked(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), log_stream);
    std::fflush(log_stream);
}

void handle_message(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = log_line(type, context.category, message);
    const std::lock_guard lock(log_mutex);
    write_locked(line);
}

} // namespace

QByteArray log_line(QtMsgType type, const char *category, const QString &message)
{
    QByteArray line = level_name(type);
    line += ':';
    line += category ? category : "default";
    line += ':';
    line += message.toUtf8();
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

void write_to_log_stream(const QByteArray &bytes)
{
    const std::lock_guard lock(log_mutex);
    if (log_stream)
        write_locked(bytes);
    else
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}
