#include "drawing/thread_per_connection.h"

#include <system_error>
#include <thread>

void ThreadPerConnection::enqueue(std::function<void()> connection)
{
    {
        const std::lock_guard lock(m_running->mutex);
        ++m_running->count;
    }
    const auto end = [running = m_running] {
        const std::lock_guard lock(running->mutex);
        --running->count;
        running->ended.notify_all();
    };
    try {
        std::thread([connection, end] {
            connection();
            end();
        }).detach();
    } catch (const std::system_error &) {
        // No thread to be had: this connection is served on the accepting thread, which the
        // guard's deadlines release again.
        connection();
        end();
    }
}

void ThreadPerConnection::shutdown()
{
    std::unique_lock lock(m_running->mutex);
    m_running->ended.wait(lock, [this] { return m_running->count == 0; });
}
