/*
 * Runs one fetch of a job's files as a chain of callbacks: start makes the staging folder and asks
 * the host to stream into it, place moves what arrived to the target folder, and end clears the
 * staging folder and reports the result. A staging folder that cannot be made and the host's
 * answer both finish in end, so done is emitted from one point. The staging folder must outlive
 * the host's fetch, which writes into it.
 */
#include "cluster/result_fetch.h"

#include "cluster/job_folder.h"
#include "cluster/job_host.h"
#include "cluster/staged_files.h"
#include "tools/tr.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A stopped job takes the last part of its job folder's path as the subfolder: job folder
// /scratch/run7 with the input in /data/a gives /data/a/run7.
QString results_folder(const FollowedJob &job)
{
    return job.stop_requested
        ? QDir(job.input_folder).filePath(QFileInfo(job.job_folder).fileName())
        : job.input_folder;
}

} // namespace

ResultFetch::ResultFetch(JobHost &host, FollowedJob job, QObject *parent)
    : ResultFetch(host, job, results_folder(job), parent)
{ }

ResultFetch::ResultFetch(JobHost &host, FollowedJob job, QString folder, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_job(std::move(job))
    , m_folder(std::move(folder))
{ }

ResultFetch::~ResultFetch() = default;

void ResultFetch::start()
{
    // In the input's folder, so that moving a file into place needs no space and no copy.
    const QString pattern = QDir(m_job.input_folder).filePath(u".velquin-fetch-XXXXXX"_s);
    m_staging = std::make_unique<QTemporaryDir>(pattern);
    if (!m_staging->isValid()) {
        const QString why = Tr::tr("无法写入 %1：%2")
                                .arg(QDir::toNativeSeparators(pattern), m_staging->errorString());
        // Put off to the event loop, so that done does not come while the caller is still inside
        // start.
        QTimer::singleShot(0, this, [this, why] { end(why); });
        return;
    }
    m_fetch = m_host.fetch(
        m_job.job_folder, job_bookkeeping_files() + m_job.uploaded, m_staging->path(), m_folder,
        [this](const FetchProgress &now) { emit progress(now); },
        [this](const FetchAnswer &answer) { place(answer); });
}

void ResultFetch::place(const FetchAnswer &answer)
{
    if (!answer.error.isEmpty())
        return end(answer.error);
    const QStringList &names = answer.names;
    // With no names no folder is made here, so an empty fetch of a stopped job leaves no empty
    // subfolder.
    if (!names.isEmpty() && !QDir().mkpath(m_folder))
        return end(Tr::tr("无法建立文件夹 %1").arg(QDir::toNativeSeparators(m_folder)));
    if (const QString error = place_staged_files(m_staging->path(), m_folder, names);
        !error.isEmpty())
        return end(error);
    if (names.isEmpty())
        emit notice(Tr::tr("作业文件夹里没有结果文件\n"));
    else if (m_folder != m_job.input_folder)
        emit notice(Tr::tr("已停止的作业 %1 的结果取回到子文件夹 %2：%3\n")
                        .arg(m_job.job_id, m_folder, names.join(u", "_s)));
    else
        emit notice(Tr::tr("已取回结果到 %1：%2\n").arg(m_folder, names.join(u", "_s)));
    end({});
}

void ResultFetch::end(const QString &error)
{
    // The fetch's answer is the last word of its thread: the object may go, the folder with it.
    m_staging.reset();
    emit done(error);
}
