#pragma once

#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>

// Serves each connection on a thread of its own, so that clients that are slow to send hold
// only their own threads; the library's fixed pool of eight let eight such clients stop all
// service. How many connections are served at once is bounded by the connection guard.
class ThreadPerConnection final : public httplib::TaskQueue
{
public:
    void enqueue(std::function<void()> connection) override;
    // Waits until every connection's thread has ended.
    void shutdown() override;

private:
    // Shared with the threads, which may still be leaving after shutdown() has returned.
    struct Running
    {
        std::mutex mutex;
        std::condition_variable ended;
        int count = 0;
    };
    std::shared_ptr<Running> m_running = std::make_shared<Running>();
};
