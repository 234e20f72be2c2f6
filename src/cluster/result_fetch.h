#pragma once

#include "cluster/background_fetch.h"
#include "cluster/followed_jobs.h"

#include <QObject>
#include <memory>

class JobHost;
class QTemporaryDir;

// An ended job's files brought back here: streamed into a hidden staging folder inside the
// input's folder, off the window's thread, and only once every one of them is whole moved into
// the input's folder, so a cut stream or a full disk replaces nothing there. A stopped job's
// files go into a subfolder named after the job instead: the stop freed the input's folder for
// the next run, which must find there only its own files. Destroying the object stops the fetch
// and leaves nothing of it here.
class ResultFetch final : public QObject
{
    Q_OBJECT

public:
    ResultFetch(JobHost &host, FollowedJob job, QObject *parent = nullptr);
    // The files go into `folder` instead: a job array's molecule, stopped, has them in a subfolder
    // named after the array's job folder, not after its own folder in it.
    ResultFetch(JobHost &host, FollowedJob job, QString folder, QObject *parent = nullptr);
    ~ResultFetch() override;

    void start();

signals:
    void progress(const FetchProgress &progress);
    void notice(const QString &text);
    // The files are in place when `error` is empty; the job folder on the cluster is untouched.
    void done(const QString &error);

private:
    void place(const FetchAnswer &answer);
    void end(const QString &error);

    JobHost &m_host;
    FollowedJob m_job;
    QString m_folder; // where the files go
    std::unique_ptr<QTemporaryDir> m_staging;
    // After the staging folder: the fetch's thread has ended before the folder goes.
    std::unique_ptr<BackgroundFetch> m_fetch;
};
