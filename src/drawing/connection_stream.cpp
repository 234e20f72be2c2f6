/*
 * Moves bytes between one socket and the HTTP library under deadlines. Waiting goes through
 * wait_until, which sleeps in short slices so that it also notices the server stopping. Received
 * bytes collect in one buffer, where m_position marks how far they have been read. begin_request()
 * has to be called for each further request on the connection: it restarts the receiving deadline
 * and clears the answer's.
 */
#include "drawing/connection_stream.h"

#include <algorithm>
#include <cstring>

using namespace std::chrono_literals;

namespace {

// A stop of the server is noticed within this.
constexpr std::chrono::milliseconds wait_slice = 100ms;
constexpr qint64 receive_chunk = 16 * 1024;
// One send at a time of at most this, so a slow reader meets the deadline between sends.
constexpr qint64 send_chunk = 64 * 1024;

} // namespace

ConnectionStream::ConnectionStream(
    socket_t socket, std::chrono::milliseconds request_time, std::function<bool()> serving)
    : m_socket(socket)
    , m_request_time(request_time)
    , m_serving(std::move(serving))
    , m_peer(peer_address(socket))
    , m_local(local_address(socket))
{
    begin_request();
}

bool ConnectionStream::await_request(std::chrono::milliseconds idle)
{
    // Bytes left over from the previous request already belong to the next one, so they count
    // without a look at the socket.
    return !unread().isEmpty() || receive_until(Clock::now() + idle) == Receipt::Received;
}

void ConnectionStream::begin_request()
{
    m_request_deadline = Clock::now() + m_request_time;
    m_answer_deadline.reset();
    m_read_in_request = 0;
}

ConnectionStream::Receipt ConnectionStream::receive_more()
{
    return receive_until(m_request_deadline);
}

QByteArrayView ConnectionStream::unread() const
{
    return QByteArrayView(m_received).sliced(m_position);
}

bool ConnectionStream::send_all(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        // One write takes at most send_chunk and may send less, so 150 KiB need at least three
        // rounds.
        const ssize_t sent = write(bytes.data(), size_t(bytes.size()));
        if (sent <= 0)
            return false;
        bytes = bytes.sliced(sent);
    }
    return true;
}

void ConnectionStream::drain(std::chrono::milliseconds wait, qint64 bytes)
{
    end_sending(m_socket);
    // A single deadline covers the whole drain, so a client that keeps trickling cannot prolong
    // it.
    const Clock::time_point deadline = Clock::now() + wait;
    qint64 dropped = 0;
    while (dropped < bytes && receive_until(deadline) == Receipt::Received) {
        dropped += unread().size();
        // Marked as read, these bytes are removed by the next receive_until, which keeps the
        // buffer from growing.
        m_position = m_received.size();
    }
}

bool ConnectionStream::is_readable() const
{
    return !unread().isEmpty() || wait_until(m_request_deadline, false);
}

bool ConnectionStream::is_writable() const
{
    return wait_until(answer_deadline(), true);
}

ssize_t ConnectionStream::read(char *data, size_t size)
{
    if (unread().isEmpty()) {
        switch (receive_more()) {
        case Receipt::Received:
            break;
        case Receipt::Ended:
            return 0;
        case Receipt::TimedOut:
            // The library takes 0 for the end of the stream, so a timeout has to be reported as an
            // error instead.
            return -1;
        }
    }
    const qsizetype count = std::min(qsizetype(size), unread().size());
    std::memcpy(data, unread().data(), size_t(count));
    m_position += count;
    m_read_in_request += count;
    return count;
}

ssize_t ConnectionStream::write(const char *data, size_t size)
{
    if (!wait_until(answer_deadline(), true))
        return -1;
    return ssize_t(send_some(m_socket, data, std::min(qint64(size), send_chunk)));
}

void ConnectionStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    ip = m_peer.ip;
    port = m_peer.port;
}

void ConnectionStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    ip = m_local.ip;
    port = m_local.port;
}

bool ConnectionStream::wait_until(Clock::time_point deadline, bool for_writing) const
{
    while (m_serving()) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The cast rounds towards zero, so less than a millisecond left already counts as over.
        if (left <= 0ms)
            return false;
        const auto slice = std::min(left, wait_slice);
        if (for_writing ? wait_for_writing(m_socket, slice) : wait_for_reading(m_socket, slice))
            return true;
    }
    return false;
}

ConnectionStream::Receipt ConnectionStream::receive_until(Clock::time_point deadline)
{
    if (!wait_until(deadline, false))
        return Receipt::TimedOut;
    // What was read is dropped before more comes, so the buffer holds one request's worth.
    m_received.remove(0, m_position);
    m_position = 0;
    const qsizetype before = m_received.size();
    // The buffer grows by a full chunk to receive into and is then cut to what arrived: 300 bytes
    // kept and 1000 received leave 1300. A negative count is taken as 0 and leaves the 300.
    m_received.resize(before + receive_chunk);
    const qint64 count = receive_some(m_socket, m_received.data() + before, receive_chunk);
    m_received.resize(before + std::max<qint64>(count, 0));
    return count > 0 ? Receipt::Received : Receipt::Ended;
}

ConnectionStream::Clock::time_point ConnectionStream::answer_deadline() const
{
    // Fixed at the first call and kept, so all writes of one answer share a deadline instead of
    // each getting the full time again.
    if (!m_answer_deadline)
        m_answer_deadline = Clock::now() + m_request_time;
    return *m_answer_deadline;
}
