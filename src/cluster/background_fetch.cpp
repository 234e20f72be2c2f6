#include "cluster/background_fetch.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// The window needs no more: its progress label changes at most ten times a second.
constexpr qint64 report_interval_ms = 50;

} // namespace

BackgroundFetch::BackgroundFetch(
    Work work, Report progress, std::function<void(const FetchAnswer &)> done, QObject *parent)
    : QObject(parent)
{
    // The calls are posted to this object, which outlives the thread: once it is gone, Qt drops
    // whatever was still posted.
    m_thread.reset(QThread::create(
        [this, work = std::move(work), progress = std::move(progress), done = std::move(done)] {
            QElapsedTimer since_report;
            const Report report = [&](const FetchProgress &now) {
                if (since_report.isValid() && since_report.elapsed() < report_interval_ms)
                    return;
                since_report.start();
                QMetaObject::invokeMethod(
                    this, [progress, now] { progress(now); }, Qt::QueuedConnection);
            };
            const FetchAnswer answer = work(m_stopped, report);
            if (!m_stopped)
                QMetaObject::invokeMethod(
                    this, [done, answer] { done(answer); }, Qt::QueuedConnection);
        }));
    m_thread->start();
}

BackgroundFetch::~BackgroundFetch()
{
    m_stopped = true;
    m_thread->wait();
}
