#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Work done on a thread of its own, so that the window's thread stays free: it tells its
// progress (by default a share from 0 to 1) now and then and its answer once, both on the thread
// that made this object. Destroying the object stops the work and waits for its thread; no
// answer comes then, nor when the work gives none.
template <typename Answer, typename Step = double> class BackgroundTask
{
public:
    using Progress = std::function<void(const Step &now)>;
    // The work, on its thread: it looks at `stopped` now and then, and may call `report` as often
    // as it likes.
    using Work = std::function<std::optional<Answer>(
        const std::atomic_bool &stopped, const Progress &report)>;

    BackgroundTask(Work work, Progress progress, std::function<void(const Answer &)> done)
    {
        // The calls are posted to m_context, which outlives the thread: once it is gone, Qt
        // drops whatever was still posted.
        m_thread.reset(QThread::create(
            [this, work = std::move(work), progress = std::move(progress), done = std::move(done)] {
                QElapsedTimer since_report;
                const Progress report = [&](const Step &now) {
                    // A progress label needs no more than twenty changes a second.
                    if (since_report.isValid() && since_report.elapsed() < 50)
                        return;
                    since_report.start();
                    QMetaObject::invokeMethod(
                        &m_context, [progress, now] { progress(now); }, Qt::QueuedConnection);
                };
                std::optional<Answer> answer = work(m_stopped, report);
                if (answer && !m_stopped) {
                    QMetaObject::invokeMethod(
                        &m_context, [done, answer = std::move(*answer)] { done(answer); },
                        Qt::QueuedConnection);
                }
            }));
        m_thread->start();
    }

    ~BackgroundTask()
    {
        m_stopped = true;
        m_thread->wait();
    }

    BackgroundTask(const BackgroundTask &) = delete;
    BackgroundTask &operator=(const BackgroundTask &) = delete;

private:
    QObject m_context;
    std::atomic_bool m_stopped = false;
    std::unique_ptr<QThread> m_thread;
};
