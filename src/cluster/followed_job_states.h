#pragma once

#include "cluster/followed_jobs.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class FollowedJobStore;

// Where a followed job stands, as the list at start-up shows it, from one look at the job:
// `look_error` when the look itself failed (login node unreachable, job folder gone), else
// squeue's answer.
QString followed_job_state_text(const QString &look_error, const QByteArray &squeue);

// The line that names a followed job in that list, without its state.
QString followed_job_title(const FollowedJob &job);

// Asks each job's cluster where the job stands, all at once (finishing what a closed window left
// undone, see FollowedJobCheck), and answers for each job as soon as its cluster has answered.
// Asking ends with the object, in silence.
class FollowedJobStates final : public QObject
{
    Q_OBJECT

public:
    // `store` learns what the checks settle: a job's id found, a job never submitted.
    FollowedJobStates(QList<FollowedJob> jobs, FollowedJobStore &store, QObject *parent = nullptr);

    void ask();

signals:
    void answered(const FollowedJob &job, const QString &state_text);
    // After the last answer.
    void all_answered();

private:
    QList<FollowedJob> m_jobs;
    FollowedJobStore &m_store;
    qsizetype m_waiting = 0;
};
