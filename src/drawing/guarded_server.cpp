#include "drawing/guarded_server.h"

#include "drawing/connection_stream.h"
#include "drawing/drawing_log.h"
#include "drawing/thread_per_connection.h"

using namespace std::chrono_literals;

namespace {

// After a refusal the rest of what the client sends is read and dropped for a moment, so that
// closing with unread bytes does not reset the connection before the client has read the answer.
constexpr std::chrono::milliseconds drain_time = 1s;
constexpr qint64 drain_bytes = 1024 * 1024;
constexpr qsizetype logged_line_bytes = 8192;

const char *reason(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

QByteArrayView first_line(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    QByteArrayView line = end < 0 ? bytes : bytes.first(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return line.first(std::min(line.size(), logged_line_bytes));
}

// Answers what the guard refuses itself and closes, logged like the library's answers.
void refuse(ConnectionStream &stream, int status)
{
    qCInfo(server_log, "%s",
        qUtf8Printable(access_record(
            QByteArray::fromStdString(stream.peer().ip), first_line(stream.unread()), status)));
    stream.send_all(QByteArray("HTTP/1.1 ") + QByteArray::number(status) + ' ' + reason(status)
        + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    stream.drain(drain_time, drain_bytes);
}

httplib::Headers library_headers(const HeaderLines &lines)
{
    httplib::Headers headers;
    for (const auto &[name, value] : lines)
        headers.emplace(name.toStdString(), value.toStdString());
    return headers;
}

} // namespace

GuardedServer::GuardedServer(const ServerLimits &limits, std::atomic<int> &connections)
    : m_limits(limits)
    , m_connections(connections)
{
    new_task_queue = [] { return new ThreadPerConnection; };
}

void GuardedServer::halt()
{
    const socket_t socket = svr_sock_.exchange(INVALID_SOCKET);
    if (socket != INVALID_SOCKET) {
        shut_down(socket);
        httplib::detail::close_socket(socket);
    }
}

bool GuardedServer::process_and_close_socket(socket_t socket)
{
    {
        ConnectionStream stream(socket, m_limits.request_time, [this] { return serving(); });
        if (++m_connections > m_limits.max_connections)
            refuse(stream, 503);
        else
            serve_connection(stream);
        --m_connections;
    }
    httplib::detail::close_socket(socket);
    return true;
}

void GuardedServer::serve_connection(ConnectionStream &stream)
{
    const auto idle = std::chrono::seconds(keep_alive_timeout_sec_);
    for (size_t left = keep_alive_max_count_; left > 0; --left) {
        if (!serving() || !stream.await_request(idle))
            return;
        stream.begin_request();
        const RequestHead head = receive_head(stream);
        if (head.state == RequestHead::Refused)
            refuse(stream, head.status);
        if (head.state != RequestHead::Complete)
            return;
        bool closed = false;
        const bool answered
            = process_request(stream, left == 1, closed, [&head](httplib::Request &request) {
                  request.headers = library_headers(head.headers);
              });
        // A body the library left unread, or whose end only the library knew, leaves the next
        // request's start unknown: the connection ends.
        const qint64 framed = head.length + head.content_length.value_or(0);
        if (!answered || closed || head.transfer_encoding || stream.read_in_request() != framed)
            return;
    }
}

RequestHead GuardedServer::receive_head(ConnectionStream &stream) const
{
    RequestHead head = read_request_head(stream.unread(), m_limits.head);
    while (head.state == RequestHead::Incomplete) {
        const qsizetype before = stream.unread().size();
        switch (stream.receive_more()) {
        case ConnectionStream::Receipt::Received:
            break;
        case ConnectionStream::Receipt::Ended:
            return head;
        case ConnectionStream::Receipt::TimedOut:
            head.state = RequestHead::Refused;
            head.status = 408;
            return head;
        }
        // Read again only once a line has ended or the limit is passed, so that a head sent a
        // byte at a time is not read again for every byte.
        const QByteArrayView unread = stream.unread();
        if (unread.sliced(before).contains('\n') || unread.size() > m_limits.head.max_bytes)
            head = read_request_head(unread, m_limits.head);
    }
    return head;
}
