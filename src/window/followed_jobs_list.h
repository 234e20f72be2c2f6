#pragma once

#include "calc/run_queue.h"
#include "cluster/followed_jobs.h"

#include <QObject>
#include <memory>

class CalculationSession;
class FollowedJobStates;
class FollowedJobStore;

// The cluster jobs that earlier sessions left followed: listed with where they stand when the
// window opens, and offered for fetching while no run of this window follows them.
class FollowedJobsList final : public QObject
{
    Q_OBJECT

public:
    FollowedJobsList(
        FollowedJobStore &store, const CalculationSession &session, QObject *parent = nullptr);
    ~FollowedJobsList() override;

    // Lists the jobs waiting to be fetched, and asks their clusters where they stand.
    void list();
    // Ends the listing: a run's pane is its own.
    void stop_listing();
    // The jobs to fetch, as calculations for the queue.
    QList<QueueEntry> take_ups() const;
    // The followed jobs that no run of this window follows now.
    QList<FollowedJob> waiting() const;

signals:
    void message(const QString &text);
    // Whether any job waits to be fetched; after each change of the store or of the session.
    void waiting_changed(bool any);

private:
    FollowedJobStore &m_store;
    const CalculationSession &m_session;
    std::unique_ptr<FollowedJobStates> m_states;
};
