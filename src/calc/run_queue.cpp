/*
 * Hands waiting calculations to the session one at a time: adding entries tries at once, and each
 * finished signal tries again through the event loop.
 */
#include "calc/run_queue.h"

#include "calc/calculation_session.h"

RunQueue::RunQueue(CalculationSession &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    // The next one starts after everyone has heard of the end of this one.
    connect(
        &session, &CalculationSession::finished, this, &RunQueue::start_next, Qt::QueuedConnection);
}

void RunQueue::add(const QList<QueueEntry> &entries)
{
    m_waiting << entries;
    start_next();
}

bool RunQueue::stop()
{
    // Emptied first, so that the end of the stopped calculation finds nothing left to start.
    m_waiting.clear();
    return m_session.stop();
}

void RunQueue::start_next()
{
    // An entry that the session refuses is dropped and the next one tried, until one starts or
    // none is left.
    while (!m_waiting.isEmpty() && m_session.free()) {
        const QueueEntry entry = m_waiting.takeFirst();
        const bool started = std::visit(
            [this](const auto &value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, RunRequest>)
                    return m_session.start(value);
                else
                    return m_session.take_up(value);
            },
            entry);
        if (started)
            return;
    }
}
