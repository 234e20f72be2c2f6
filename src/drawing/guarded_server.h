#pragma once

#include "drawing/drawing_server.h"
#include "drawing/request_head.h"

#include <atomic>
#include <httplib.h>

class ConnectionStream;

// The HTTP library's server with a guard in front of every connection, for what the library
// (0.11.4) cannot be told: a deadline for each request's head and body together, caps on the
// head's header fields and bytes, header values as sent rather than %-decoded, one framing of
// every body, requests sent together answered in order, an answer also to a client that has
// ended its sending, and a bound on the connections served at once. The library still parses the
// request line, routes, reads bodies and writes answers, through a ConnectionStream.
class GuardedServer final : public httplib::Server
{
public:
    // `connections` counts the connections served at once by every listener of one server.
    GuardedServer(const ServerLimits &limits, std::atomic<int> &connections);
    ~GuardedServer() override { halt(); }
    GuardedServer(const GuardedServer &) = delete;
    GuardedServer &operator=(const GuardedServer &) = delete;

    // Closes the listening socket, also before serving has begun: serving then ends, or ends at
    // once when it begins.
    void halt();

private:
    bool process_and_close_socket(socket_t socket) override;
    void serve_connection(ConnectionStream &stream);
    RequestHead receive_head(ConnectionStream &stream) const;
    bool serving() const { return svr_sock_ != INVALID_SOCKET; }

    ServerLimits m_limits;
    std::atomic<int> &m_connections;
};
