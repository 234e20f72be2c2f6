#pragma once

#include <QByteArray>
#include <atomic>
#include <thread>

// Clients that hold connections to the drawing server by sending a request slower than anyone
// would: half of them a header line a second, the other half a body a byte a second. They run on
// a thread of their own until this goes.
class SlowClients
{
public:
    SlowClients(int port, int count);
    ~SlowClients();
    SlowClients(const SlowClients &) = delete;
    SlowClients &operator=(const SlowClients &) = delete;

    // Returns once every connection has been opened and has sent its start.
    void wait_until_sent() const;
    // The connections the server has neither answered nor closed.
    int holding() const { return m_holding; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_sent = false;
    std::atomic<int> m_holding = 0;
    std::thread m_thread;
};

// Sends `clients` requests at once, each with `fields` header fields, and returns how many the
// server cut short with 431 before their end.
int send_many_header_requests(int port, int clients, int fields);
