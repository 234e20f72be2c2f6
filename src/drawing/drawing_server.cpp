/*
 * Serves the drawing page, its static files and the SMILES export on the IPv4 and IPv6 loopback
 * addresses under one port. The constructor registers the same routes on both listeners; bind()
 * has to succeed before serve(), which blocks until the listeners end or stop() halts them. A
 * request whose method carries no body is logged and checked before routing, while the others have
 * their body read first and are then logged, checked and exported. Both listeners share the
 * settings, the limits, the connection count and the port number used for checking the Host
 * header.
 */
#include "drawing/drawing_server.h"

#include "drawing/drawing_log.h"
#include "drawing/failure.h"
#include "drawing/guarded_server.h"
#include "drawing/index_page.h"
#include "drawing/request_rules.h"
#include "drawing/smiles_export.h"
#include "tools/tr.h"

#include <QDateTime>
#include <QDir>
#include <atomic>
#include <functional>
#include <httplib.h>
#include <thread>

using namespace Qt::StringLiterals;
using httplib::Request;
using httplib::Response;

namespace {

constexpr const char *ipv4_loopback = "127.0.0.1";
constexpr const char *ipv6_loopback = "::1";
// A free port for 0 is one the system picks on 127.0.0.1; another program may hold it on ::1.
constexpr int free_port_tries = 20;

QByteArray bytes(const std::string &text)
{
    return QByteArray::fromStdString(text);
}

// The hook before every request: the header lines, then the body as the handler will get it.
void log_request_info(const Request &request, const QString &body)
{
    HeaderLines lines;
    for (const auto &[name, value] : request.headers)
        lines.append({bytes(name), bytes(value)});
    qCDebug(app_log, "Headers: %s", qUtf8Printable(header_lines_for_log(lines)));
    qCDebug(app_log, "Body: %s", qUtf8Printable(body));
}

// The library reads a body, and hands it to the handlers registered for it, only for these.
bool method_reads_body(const std::string &method)
{
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// A chunked body states no length, so Transfer-Encoding counts by itself; a Content-Length of 0
// declares no body.
bool declares_body(const Request &request)
{
    return request.get_header_value<uint64_t>("Content-Length") > 0
        || request.has_header("Transfer-Encoding");
}

// A second server must fail to bind rather than share the port, so no SO_REUSEPORT here; the
// address may be reused after the previous program's connections are gone.
void exclusive_address(socket_t socket)
{
    int yes = 1;
#ifdef _WIN32
    // On Windows SO_REUSEADDR would let a second program bind the same port, so the exclusive
    // option is set there instead.
    setsockopt(
        socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char *>(&yes), sizeof(yes));
#else
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
#endif
}

// What came of reading a request's body. `bytes` is the whole body only in the state Complete;
// after TooLarge or Broken it may hold the part that arrived first.
struct Body
{
    enum State { Complete, TooLarge, Multipart, Broken };
    State state = Complete;
    QByteArray bytes;

    QString log_text() const
    {
        switch (state) {
        case TooLarge:
            return u"<not read: over %1 bytes>"_s.arg(max_export_body);
        case Multipart:
            return u"<not read: multipart form data>"_s;
        case Complete:
        case Broken:
            break;
        }
        return escape_for_log(bytes);
    }
};

Body read_body(const Request &request, Response &response, const httplib::ContentReader &reader)
{
    Body body;
    // The library's multipart reader needs a per-part callback; no route takes form data.
    if (request.is_multipart_form_data()) {
        body.state = Body::Multipart;
        return body;
    }
    bool over_limit = false;
    const bool read = reader([&](const char *data, size_t length) {
        // Checked before appending, so `bytes` never grows beyond max_export_body, and a body of
        // exactly that size still passes. This also covers chunked bodies, which declare no length
        // in advance.
        if (body.bytes.size() + qsizetype(length) > max_export_body) {
            // The reader returns false both for this stop and for a broken connection; the flag
            // tells them apart and is therefore tested first below.
            over_limit = true;
            return false;
        }
        body.bytes.append(data, qsizetype(length));
        return true;
    });
    // 413: the library has skipped a declared length over the limit unread.
    if (over_limit || response.status == 413)
        body.state = Body::TooLarge;
    else if (!read)
        body.state = Body::Broken;
    return body;
}

// Answers a failure that escaped a handler with 500 and logs it with its trace.
void answer_exception(const Request &, Response &response, std::exception_ptr exception)
{
    // This text stays when what was thrown is neither a Failure nor a std::exception.
    QString description = u"unknown failure"_s;
    try {
        // An exception_ptr gives no access to what it holds, so it is thrown again to be sorted by
        // type.
        std::rethrow_exception(exception);
    } catch (const Failure &failure) {
        description = failure.description();
        qCCritical(app_log, "Unhandled failure: %s\n%s", qUtf8Printable(description),
            qUtf8Printable(failure.trace()));
    } catch (const std::exception &error) {
        description = QString::fromLocal8Bit(error.what());
        qCCritical(app_log, "Unhandled failure: %s", qUtf8Printable(description));
    } catch (...) {
        qCCritical(app_log, "Unhandled failure: %s", qUtf8Printable(description));
    }
    response.status = 500;
    response.set_content("Error: " + description.toStdString(), "text/plain; charset=utf-8");
}

// A system without IPv6 has no [::1] that another program could take.
bool has_ipv6_loopback()
{
    // The trial listener gets a counter of its own, apart from the one the real listeners share.
    std::atomic<int> connections = 0;
    return GuardedServer({}, connections).bind_to_any_port(ipv6_loopback) >= 0;
}

Failure address_taken(const char *host, int port)
{
    return Failure(Tr::tr("无法在 %1:%2 上监听（端口可能已被占用）")
                       .arg(QLatin1StringView(host), QString::number(port)));
}

} // namespace

struct DrawingServer::Impl
{
    Impl(const DrawingSettings &fixed_settings, const ServerLimits &fixed_limits)
        : settings(fixed_settings)
        , limits(fixed_limits)
    {
        // Each result is stored before the test, because || on the calls themselves would leave
        // the second listener without routes once the first returned false.
        const bool ipv4_static = configure(ipv4);
        const bool ipv6_static = configure(ipv6);
        if (!ipv4_static || !ipv6_static) {
            qCWarning(app_log, "Static folder missing: %s",
                qUtf8Printable(QDir(settings.base_dir).filePath(u"static"_s)));
        }
    }

    DrawingSettings settings;
    ServerLimits limits;
    std::atomic<int> connections = 0; // of both listeners together
    // Both listeners are built from `limits` and `connections`, and members are initialised in the
    // order they are declared, so those two must stay above.
    GuardedServer ipv4{limits, connections};
    GuardedServer ipv6{limits, connections};
    // Settled by bind(), then read by serve() to decide whether a second listener runs.
    bool with_ipv6 = true;
    // Stays 0 until bind() has succeeded. It is atomic because requests read it on other threads
    // for the Host check.
    std::atomic<int> port = 0;

    // Answers what no handler of the library is to see: a foreign host, another method on a
    // route, an unknown path. False leaves the request to the library.
    bool answer_before_handler(const Request &request, Response &response) const
    {
        // The host comes before the route, so a request under a foreign name gets 403 whatever its
        // path and does not learn which paths exist.
        if (!is_own_host(bytes(request.get_header_value("Host")), port)) {
            response.status = 403;
            return true;
        }
        const Route route = route_request(bytes(request.method), bytes(request.path));
        switch (route.kind) {
        case Route::MethodNotAllowed:
            response.status = 405;
            // HTTP requires a 405 answer to name the methods the path does accept.
            response.set_header("Allow", route.allow.toStdString());
            return true;
        case Route::NotFound:
            response.status = 404;
            return true;
        case Route::Index:
        case Route::ExportSmiles:
        case Route::StaticFile:
            break;
        }
        return false;
    }

    // Runs ahead of the library's own routing: Handled sends the response as it stands, Unhandled
    // lets the library go on to the registered handlers and the static files.
    httplib::Server::HandlerResponse before_routing(const Request &request, Response &response)
    {
        if (method_reads_body(request.method))
            return httplib::Server::HandlerResponse::Unhandled; // logged once the body is read
        log_request_info(request, {});
        if (declares_body(request)) {
            // The library leaves such a body unread on the connection.
            response.status = 400;
            // On a connection kept open, the unread bytes would be taken for the start of the next
            // request.
            response.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        return answer_before_handler(request, response)
            ? httplib::Server::HandlerResponse::Handled
            : httplib::Server::HandlerResponse::Unhandled;
    }

    // Takes all requests whose method can carry a body, on any path. The body is read and logged
    // before the host and the route are checked, so refused requests show up in the log with
    // theirs.
    void with_body(const Request &request, Response &response, const httplib::ContentReader &reader)
    {
        const Body body = read_body(request, response, reader);
        log_request_info(request, body.log_text());
        // In the other states part of the body may still be on its way, so the connection cannot
        // carry another request.
        if (body.state != Body::Complete)
            response.set_header("Connection", "close");
        if (answer_before_handler(request, response))
            return;
        // Whatever passes the check is treated as an export without another look at its route, so
        // a further route that takes a body would need its own branch here.
        export_smiles_route(request, response, body);
    }

    void export_smiles_route(const Request &request, Response &response, const Body &body) const
    {
        ExportResult result;
        switch (body.state) {
        case Body::Complete:
            result = export_smiles(bytes(request.get_header_value("Content-Type")), body.bytes,
                settings.work_dir, QDateTime::currentSecsSinceEpoch(), limits.obabel_time);
            break;
        case Body::TooLarge:
            result = body_too_large();
            break;
        case Body::Multipart:
            result.message = Tr::tr("请求必须以 application/json 发送");
            break;
        case Body::Broken:
            result.message = Tr::tr("无法读取请求体");
            break;
        }
        // A failed export is answered with 200 too; the outcome is in the JSON that answer_body
        // makes of the result.
        response.status = 200;
        response.set_content(answer_body(result), "application/json");
    }

    void index_route(Response &response) const
    {
        const PageAnswer page = index(QDir(settings.base_dir).filePath(u"templates"_s));
        response.status = page.status;
        response.set_content(page.body.toStdString(), page.content_type.toStdString());
    }

    // Registers the routes and hooks on one listener; false when the static folder is missing.
    bool configure(GuardedServer &app)
    {
        // Has to be set before bind(), since the library applies these options while it creates
        // the listening socket.
        app.set_socket_options(exclusive_address);
        // The library itself refuses a longer declared length with 413; read_body counts the bytes
        // of bodies that declare none.
        app.set_payload_max_length(size_t(max_export_body));

        app.set_pre_routing_handler([this](const Request &request, Response &response) {
            return before_routing(request, response);
        });
        app.Get("/", [this](const Request &, Response &response) { index_route(response); });
        const auto with_body = [this](const Request &request, Response &response,
                                   const httplib::ContentReader &reader) {
            // The lambda bears the member function's name and hides it, so `this->` is needed to
            // reach the member.
            this->with_body(request, response, reader);
        };
        // The reader among the handler's parameters selects the library's form that leaves the
        // body unread, so that read_body can apply the limit. The pattern matches every path,
        // which leaves 404 and 405 to answer_before_handler.
        app.Post(".*", with_body);
        app.Put(".*", with_body);
        app.Patch(".*", with_body);
        app.Delete(".*", with_body);
        app.set_exception_handler(answer_exception);
        // Called once the answer has been made, so the status logged is the final one.
        app.set_logger([](const Request &request, const Response &response) {
            const std::string line = request.method + ' ' + request.target + ' ' + request.version;
            qCInfo(server_log, "%s",
                qUtf8Printable(
                    access_record(bytes(request.remote_addr), bytes(line), response.status)));
        });
        const QString static_dir = QDir(settings.base_dir).filePath(u"static"_s);
        return app.set_mount_point("/static", static_dir.toStdString());
    }
};

DrawingSettings drawing_settings(const ProgramFolders &folders)
{
    DrawingSettings settings;
    settings.base_path = QDir(folders.executable_dir).absolutePath();
    const MoleculesFolder molecules = molecules_folder(folders);
    if (!molecules.ready)
        throw Failure(Tr::tr("无法创建文件夹 ") + QDir::toNativeSeparators(molecules.path));
    settings.work_dir = molecules.path;
    settings.base_dir = resource_folder(settings.base_path);
    return settings;
}

DrawingServer::DrawingServer(const DrawingSettings &settings, const ServerLimits &limits)
    : m(std::make_unique<Impl>(settings, limits))
{ }

DrawingServer::~DrawingServer() = default;

int DrawingServer::bind(int port)
{
    m->with_ipv6 = has_ipv6_loopback();
    if (!m->with_ipv6)
        qCWarning(server_log, "No IPv6 loopback on this system: serving 127.0.0.1 only");
    for (int attempt = 1;; ++attempt) {
        const int bound = port == 0 ? m->ipv4.bind_to_any_port(ipv4_loopback)
                                    : (m->ipv4.bind_to_port(ipv4_loopback, port) ? port : -1);
        if (bound < 0)
            throw address_taken(ipv4_loopback, port);
        // Without an IPv6 loopback the IPv4 port alone is enough, and the second bind is not
        // tried.
        if (!m->with_ipv6 || m->ipv6.bind_to_port(ipv6_loopback, bound)) {
            // Stored only when the binding is complete, because the Host check compares against
            // the port really in use, never against the 0 that was asked for.
            m->port = bound;
            return bound;
        }
        m->ipv4.halt();
        if (port != 0 || attempt == free_port_tries)
            throw address_taken("[::1]", bound);
    }
}

// Runs the IPv6 listener on a second thread and the IPv4 one on the caller's. Whichever returns
// first halts the other, so the join is not left waiting for a listener that still runs. The
// result is false when either one reported a failure.
bool DrawingServer::serve()
{
    const int port = m->port;
    if (!m->with_ipv6) {
        qCInfo(server_log, "Running on http://%s:%d", ipv4_loopback, port);
        return m->ipv4.listen_after_bind();
    }
    qCInfo(server_log, "Running on http://%s:%d and http://[::1]:%d", ipv4_loopback, port, port);
    // Both listeners end together: one that fails takes the other down with it.
    std::atomic<bool> served = true;
    std::thread second([this, &served] {
        if (!m->ipv6.listen_after_bind())
            served = false;
        m->ipv4.halt();
    });
    if (!m->ipv4.listen_after_bind())
        served = false;
    m->ipv6.halt();
    // Must come before the return: the thread writes to the local `served`, and destroying a
    // std::thread that has not been joined ends the program.
    second.join();
    return served;
}

// Meant for a thread other than the one blocked in serve(), which returns once its listeners have
// ended.
void DrawingServer::stop()
{
    m->ipv4.halt();
    m->ipv6.halt();
}

// The port is bound before the server is handed over, so a port already taken reaches the caller
// as a Failure here and not later in serve().
std::unique_ptr<DrawingServer> bound_server(const ProgramFolders &folders)
{
    auto server = std::make_unique<DrawingServer>(drawing_settings(folders));
    server->bind(drawing_port);
    return server;
}

namespace {

// Turns a Failure or a std::exception from `work` into a log record. On a thread of its own, an
// exception that escaped would end the whole program.
void logging_failures(const std::function<void()> &work)
{
    try {
        work();
    } catch (const Failure &failure) {
        qCCritical(app_log, "Drawing server failed: %s\n%s", qUtf8Printable(failure.description()),
            qUtf8Printable(failure.trace()));
    } catch (const std::exception &error) {
        qCCritical(app_log, "Drawing server failed: %s", error.what());
    }
}

} // namespace

void serve_until_failure(DrawingServer &server)
{
    logging_failures([&] {
        server.serve();
        // serve() comes back only when listening is over, so this is logged whatever it returned,
        // after a stop() as well.
        qCCritical(app_log, "Drawing server stopped listening");
    });
}
