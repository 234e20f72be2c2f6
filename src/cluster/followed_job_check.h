#pragma once

#include "cluster/followed_jobs.h"

#include <QObject>
#include <QString>

class JobHost;

// One followed job looked at when a window opens: where it stands, and what a window closed too
// early left undone. A job the user stopped, whose cancel may never have reached Slurm, is
// cancelled now if it still waits or runs. Ends with the object, in silence.
class FollowedJobCheck final : public QObject
{
    Q_OBJECT

public:
    explicit FollowedJobCheck(FollowedJob job, QObject *parent = nullptr);

    void start();

signals:
    // Once, with the words on where the job stands.
    void done(const FollowedJob &job, const QString &state_text);

private:
    void look();
    void finish_stop(const QString &state_text);

    FollowedJob m_job;
    JobHost *m_host = nullptr;
};
