#pragma once

#include "drawing/drawing_log.h"
#include "drawing/drawing_server.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <httplib.h>
#include <memory>
#include <optional>
#include <thread>

// Every record of the test process goes to one file, so a test can read what a request logged.
class LogCapture
{
public:
    LogCapture()
    {
        m_file.open();
        m_stream = std::fopen(QFile::encodeName(m_file.fileName()).constData(), "w");
        start_drawing_log(m_stream);
    }

    qint64 size() const { return QFileInfo(m_file.fileName()).size(); }

    // The records written after `offset`, each with any trace lines that follow it; a line that
    // is not a record (obabel's error output) stands alone.
    QStringList records_since(qint64 offset) const
    {
        QFile file(m_file.fileName());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryFile m_file;
    std::FILE *m_stream = nullptr;
};

// True for a line in the log's own form, "LEVEL:logger:message", with no control character in it.
inline bool is_log_record(const QString &line)
{
    static const QRegularExpression form(
        QStringLiteral("^(DEBUG|INFO|WARNING|ERROR|CRITICAL):[a-z.]+:[^\\x00-\\x1f\\x7f]*$"));
    return form.match(line).hasMatch();
}

// A drawing server on a free loopback port, for a program folder in a temporary directory that
// holds a small page and one static file.
class ServerFixture
{
public:
    explicit ServerFixture(bool with_page = true, const ServerLimits &limits = {})
    {
        const QDir root(folder.path());
        if (with_page) {
            root.mkpath(QStringLiteral("templates"));
            write(root.filePath(QStringLiteral("templates/chemdoodle.html")), page);
        }
        root.mkpath(QStringLiteral("static/sub"));
        write(root.filePath(QStringLiteral("static/sub/hello.txt")), "hello");
        write(root.filePath(QStringLiteral("secret.txt")), "secret");
        settings = drawing_settings({folder.path(), {}});
        server = std::make_unique<DrawingServer>(settings, limits);
        port = server->bind(0);
        thread = std::thread([this] { server->serve(); });
    }

    ~ServerFixture()
    {
        server->stop();
        thread.join();
    }

    httplib::Client client() const
    {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(300);
        client.set_url_encode(false);
        client.set_keep_alive(false);
        return client;
    }

    // Sends a request as written, for methods and headers the client's helpers would change;
    // no answer when the connection failed.
    std::optional<httplib::Response> send(const QByteArray &method, const QByteArray &path,
        const std::string &body = {}, const httplib::Headers &headers = {}) const
    {
        httplib::Request request;
        request.method = method.toStdString();
        request.path = path.toStdString();
        request.body = body;
        request.headers = headers;
        httplib::Response response;
        httplib::Error error = httplib::Error::Success;
        auto connection = client();
        if (!connection.send(request, response, error))
            return std::nullopt;
        return response;
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port); }

    QStringList work_files() const
    {
        return QDir(settings.work_dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static inline const QByteArray page = "<!DOCTYPE html><title>绘制分子</title><p>画板</p>\n";

    QTemporaryDir folder;
    DrawingSettings settings;
    std::unique_ptr<DrawingServer> server;
    int port = 0;
    std::thread thread;
};
