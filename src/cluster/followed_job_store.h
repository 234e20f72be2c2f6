#pragma once

#include "cluster/followed_jobs.h"

#include <QDateTime>
#include <QList>
#include <QObject>

// The cluster jobs submitted and not yet brought back, kept between program runs. A job is known
// by its job folder; each change is one job, and `changed` follows every change.
class FollowedJobStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<FollowedJob> jobs() const = 0;
    // A job added again gets the id it has now.
    virtual void add(const FollowedJob &job) = 0;
    // Marks the job as stopped by the user.
    virtual void request_stop(const QString &job_folder) = 0;
    virtual void remove(const QString &job_folder) = 0;

signals:
    void changed();
};

// The followed jobs in the program's INI file, read again only when the file has changed since
// (another window may have added a job).
class IniFollowedJobStore final : public FollowedJobStore
{
    Q_OBJECT

public:
    using FollowedJobStore::FollowedJobStore;

    QList<FollowedJob> jobs() const override;
    void add(const FollowedJob &job) override;
    void request_stop(const QString &job_folder) override;
    void remove(const QString &job_folder) override;

private:
    mutable QList<FollowedJob> m_jobs;
    mutable QDateTime m_read_at; // the file's modification time when it was read last
    mutable bool m_read = false;
};
