/*
 * Waits on, reads from, writes to and shuts down sockets through one set of functions, whether
 * Winsock or POSIX lies underneath. Both waits go through one poll helper, while a receive or send
 * makes a single transfer and repeats the call only when a signal cut it short. Nothing is kept
 * between calls, so a caller that wants a time limit waits first and transfers afterwards.
 */
#include "drawing/socket_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#ifndef _WIN32
#include <poll.h>
#endif

namespace {

#ifdef _WIN32
bool interrupted()
{
    return false;
}
#else
// Reads errno, so it has to be asked directly after the failed call, before another call can
// overwrite it.
bool interrupted()
{
    return errno == EINTR;
}
#endif

bool wait_for(socket_t socket, short events, std::chrono::milliseconds wait)
{
    pollfd entry{};
    entry.fd = socket;
    entry.events = events;
    // poll takes a negative timeout as no limit at all, so a deadline passed by 5 ms must become
    // 0, a check that returns at once. The upper bound keeps the narrowing to int from
    // overflowing.
    const int ms = int(std::clamp<qint64>(wait.count(), 0, INT_MAX));
    int ready = 0;
    do {
#ifdef _WIN32
        ready = WSAPoll(&entry, 1, ms);
#else
        ready = ::poll(&entry, 1, ms);
#endif
    } while (ready < 0 && interrupted());
    // An error or hang-up counts as ready: the read or send that follows reports it.
    return ready > 0;
}

SocketAddress address_of(const sockaddr_storage &address, socklen_t length)
{
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    // The numeric flags avoid a name lookup that could block, and they leave digits in `service`
    // for atoi.
    if (getnameinfo(reinterpret_cast<const sockaddr *>(&address), length, host, sizeof host,
            service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV)
        != 0)
        return {};
    return {host, std::atoi(service)};
}

#if defined(MSG_NOSIGNAL)
constexpr int send_flags = MSG_NOSIGNAL;
#else
constexpr int send_flags = 0; // SO_NOSIGPIPE where it exists; Windows has no SIGPIPE
#endif

} // namespace

bool wait_for_reading(socket_t socket, std::chrono::milliseconds wait)
{
    return wait_for(socket, POLLIN, wait);
}

bool wait_for_writing(socket_t socket, std::chrono::milliseconds wait)
{
    return wait_for(socket, POLLOUT, wait);
}

qint64 receive_some(socket_t socket, char *data, qint64 size)
{
    // Winsock takes the length as an int. A larger request is cut to INT_MAX, so a short count is
    // normal.
    const auto length = std::clamp<qint64>(size, 0, INT_MAX);
    qint64 count = 0;
    do {
#ifdef _WIN32
        count = ::recv(socket, data, int(length), 0);
#else
        count = ::recv(socket, data, size_t(length), 0);
#endif
    } while (count < 0 && interrupted());
    return count;
}

qint64 send_some(socket_t socket, const char *data, qint64 size)
{
#ifdef SO_NOSIGPIPE
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_NOSIGPIPE, &yes, sizeof yes);
#endif
    const auto length = std::clamp<qint64>(size, 0, INT_MAX);
    qint64 count = 0;
    do {
#ifdef _WIN32
        count = ::send(socket, data, int(length), send_flags);
#else
        count = ::send(socket, data, size_t(length), send_flags);
#endif
    } while (count < 0 && interrupted());
    return count;
}

void end_sending(socket_t socket)
{
#ifdef _WIN32
    ::shutdown(socket, SD_SEND);
#else
    ::shutdown(socket, SHUT_WR);
#endif
}

void shut_down(socket_t socket)
{
#ifdef _WIN32
    ::shutdown(socket, SD_BOTH);
#else
    ::shutdown(socket, SHUT_RDWR);
#endif
}

SocketAddress peer_address(socket_t socket)
{
    sockaddr_storage address{};
    // Goes in as the room available and comes back as the address's real size, which getnameinfo
    // needs.
    socklen_t length = sizeof address;
    if (getpeername(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    return address_of(address, length);
}

SocketAddress local_address(socket_t socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    return address_of(address, length);
}
