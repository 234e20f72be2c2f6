/*
 * Keeps the followed jobs in the settings file behind a cache checked by modification time. Each
 * change goes to the file first, then drops the cache, then emits changed, so a listener that
 * calls jobs() reads the new list.
 */
#include "cluster/followed_job_store.h"

#include "cluster/program_settings.h"

#include <QFileInfo>

QList<FollowedJob> IniFollowedJobStore::jobs() const
{
    ProgramSettings settings;
    // Taken before loading: a write that lands in between leaves an older time here, and the next
    // call reads again.
    const QDateTime modified = QFileInfo(settings.fileName()).lastModified();
    if (!m_read || modified != m_read_at) {
        m_jobs = load_followed_jobs(settings);
        m_read_at = modified;
        m_read = true;
    }
    return m_jobs;
}

void IniFollowedJobStore::add(const FollowedJob &job)
{
    {
        ProgramSettings settings;
        add_followed_job(settings, job);
    }
    m_read = false;
    emit changed();
}

void IniFollowedJobStore::request_stop(const QString &job_folder)
{
    for (FollowedJob job : jobs()) {
        if (job.job_folder == job_folder) {
            job.stop_requested = true;
            add(job);
        }
    }
}

void IniFollowedJobStore::remove(const QString &job_folder)
{
    {
        ProgramSettings settings;
        remove_followed_job(settings, job_folder);
    }
    m_read = false;
    emit changed();
}
