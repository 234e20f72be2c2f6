#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

// A timer that asks to tick every millisecond and keeps the longest gap between two ticks: how
// long the event loop, and so the window, did not respond.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    }

    void start()
    {
        m_longest_ns = 0;
        m_clock.start();
        m_last_ns = 0;
        m_timer.start();
    }

    // The longest gap in milliseconds, the one up to this call included.
    double stop()
    {
        tick();
        m_timer.stop();
        return m_longest_ns / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest_ns = std::max(m_longest_ns, now - m_last_ns);
        m_last_ns = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last_ns = 0;
    qint64 m_longest_ns = 0;
};
