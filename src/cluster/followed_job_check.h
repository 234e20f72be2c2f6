#pragma once

#include "cluster/followed_jobs.h"

#include <QObject>
#include <QString>

class FollowedJobStore;
class JobHost;

// One followed job looked at when a window opens: where it stands, and what a window closed too
// early left undone. A job whose submission never returned an id is looked for in Slurm by its
// name and folder, and is completed with its id or, when Slurm has no such job, reported as not
// submitted and no longer followed. A job the user stopped, whose cancel may never have reached
// Slurm, is cancelled now if it still waits or runs. Ends with the object, in silence.
class FollowedJobCheck final : public QObject
{
    Q_OBJECT

public:
    FollowedJobCheck(FollowedJob job, FollowedJobStore &store, QObject *parent = nullptr);

    void start();

signals:
    // Once, with the words on where the job stands.
    void done(const FollowedJob &job, const QString &state_text);

private:
    void find();
    void look(const QString &found);
    void finish_stop(const QString &state_text);

    FollowedJob m_job;
    FollowedJobStore &m_store;
    JobHost *m_host = nullptr;
};
