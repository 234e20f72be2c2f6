#pragma once

#include <QtGlobal>
#include <chrono>
#include <httplib.h>
#include <string>

// The few socket calls the connection guard makes, with the platforms' differences kept here.

// Waits at most `wait` until `socket` has bytes or its end to read; false when the time ran out.
bool wait_for_reading(socket_t socket, std::chrono::milliseconds wait);
// Waits at most `wait` until `socket` takes bytes to send; false when the time ran out.
bool wait_for_writing(socket_t socket, std::chrono::milliseconds wait);

// One receive: the count of bytes read, 0 at the peer's end, negative on failure.
qint64 receive_some(socket_t socket, char *data, qint64 size);
// One send that never raises SIGPIPE: the count of bytes sent, negative on failure.
qint64 send_some(socket_t socket, const char *data, qint64 size);

// Ends this side's sending: the peer reads an end after what was sent, and may still send.
void end_sending(socket_t socket);
// Ends both directions; a thread waiting in accept() on a listening socket wakes.
void shut_down(socket_t socket);

struct SocketAddress
{
    std::string ip; // numeric
    int port = -1;
};
SocketAddress peer_address(socket_t socket);
SocketAddress local_address(socket_t socket);
