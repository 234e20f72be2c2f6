#pragma once

#include "drawing/socket_io.h"

#include <QByteArray>
#include <QByteArrayView>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <optional>

// One client connection as the HTTP library reads and writes it, with the deadlines the library
// does not keep: a request's head and body must arrive, and its answer be taken, each within the
// request time, however slowly the client trickles. Bytes received beyond one request stay for
// the next, so requests sent together are all answered.
class ConnectionStream final : public httplib::Stream
{
public:
    using Clock = std::chrono::steady_clock;

    // `serving` turns false when the server stops; every wait ends soon after.
    ConnectionStream(
        socket_t socket, std::chrono::milliseconds request_time, std::function<bool()> serving);

    // Waits at most `idle` for the first byte of another request; false at the connection's
    // end, after the wait, or when the server stops.
    bool await_request(std::chrono::milliseconds idle);
    // Starts a request: its head and body must arrive from now on within the request time.
    void begin_request();

    enum class Receipt { Received, Ended, TimedOut };
    // Receives more of the current request, within its deadline.
    Receipt receive_more();
    // What has been received and not yet read.
    QByteArrayView unread() const;
    // The bytes read since begin_request().
    qint64 read_in_request() const { return m_read_in_request; }
    // Sends a whole answer of its own, within the request time; false when it could not.
    bool send_all(QByteArrayView bytes);
    // Ends this side's sending, then reads and drops what the client still sends, at most
    // `bytes` within `wait`.
    void drain(std::chrono::milliseconds wait, qint64 bytes);
    const SocketAddress &peer() const { return m_peer; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *data, size_t size) override;
    ssize_t write(const char *data, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_socket; }

private:
    bool wait_until(Clock::time_point deadline, bool for_writing) const;
    Receipt receive_until(Clock::time_point deadline);
    Clock::time_point answer_deadline() const;

    socket_t m_socket;
    std::chrono::milliseconds m_request_time;
    std::function<bool()> m_serving;
    SocketAddress m_peer;
    SocketAddress m_local;
    QByteArray m_received;
    qsizetype m_position = 0; // the first byte not yet read
    qint64 m_read_in_request = 0;
    Clock::time_point m_request_deadline;
    mutable std::optional<Clock::time_point> m_answer_deadline; // set by the answer's first write
};
