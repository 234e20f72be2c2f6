#pragma once

#include "calc/run_request.h"

#include <QList>
#include <QObject>
#include <variant>

class CalculationSession;

// One calculation to carry out: a new run, or a cluster job submitted earlier to follow.
using QueueEntry = std::variant<RunRequest, JobTakeUp>;

// Calculations waiting for the session, started one after another as each one finishes.
class RunQueue final : public QObject
{
    Q_OBJECT

public:
    explicit RunQueue(CalculationSession &session, QObject *parent = nullptr);

    // Queues `entries` after those waiting; the first starts at once when the session is free.
    void add(const QList<QueueEntry> &entries);
    // Drops what waits and stops the running calculation; false when nothing could be stopped.
    bool stop();
    qsizetype waiting() const { return m_waiting.size(); }

private:
    void start_next();

    CalculationSession &m_session;
    QList<QueueEntry> m_waiting;
};
