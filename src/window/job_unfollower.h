#pragma once

#include <QObject>

class Dialogs;
class FollowedJobStore;
class FollowedJobsList;

// Takes a followed cluster job off the list at the user's request, after a confirmation: a job
// whose folder is gone could otherwise never leave it. Nothing on the cluster is touched.
class JobUnfollower final : public QObject
{
    Q_OBJECT

public:
    JobUnfollower(FollowedJobsList &jobs, FollowedJobStore &store, Dialogs &dialogs,
        QObject *parent = nullptr);

    // Asks which waiting job to drop (when there are several), then whether to drop it.
    void ask();

signals:
    void message(const QString &text);

private:
    FollowedJobsList &m_jobs;
    FollowedJobStore &m_store;
    Dialogs &m_dialogs;
};
