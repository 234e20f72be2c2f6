/*
 * Keeps lists of the cluster profiles and followed jobs in memory, in step with the history store,
 * and chooses at start between that store and the settings file. A change goes to the
 * HistoryStore, whose changed signal, sent after its own writes and when its poll sees another
 * program's, calls read(). That loads the list again and passes changed on only if the list
 * differs. The HistoryStore is held by reference, so it must outlive both stores.
 */
#include "history/history_cluster_stores.h"

#include "cluster/program_settings.h"
#include "history/history_store.h"

HistoryProfileStore::HistoryProfileStore(HistoryStore &store, QObject *parent)
    : ProfileStore(parent)
    , m_store(store)
{
    // The list is filled before the constructor returns, so profiles() is right from the first
    // call on.
    read();
    connect(&m_store, &HistoryStore::changed, this, &HistoryProfileStore::read);
}

bool HistoryProfileStore::put(const QString &old_name, const ClusterProfile &profile)
{
    // An empty old name means a new profile; any other names the row to replace, which may get a
    // new name by it.
    StoreError error = old_name.isEmpty() ? m_store.add_profile(profile)
                                          : m_store.update_profile(old_name, profile);
    // Another window may have removed the profile while its dialog was open here.
    if (error.kind == StoreError::Kind::NotFound)
        error = m_store.add_profile(profile);
    return !error;
}

bool HistoryProfileStore::remove(const QString &name)
{
    const StoreError error = m_store.remove_profile(name);
    // A profile that is already gone is what the caller wanted, so it counts as removed.
    return !error || error.kind == StoreError::Kind::NotFound;
}

QString HistoryProfileStore::location() const
{
    return m_store.path();
}

void HistoryProfileStore::read()
{
    const StoreAnswer<QList<ClusterProfile>> read = m_store.profiles();
    // A failed read keeps the last good list. The comparison matters because the store reports
    // each write, those of runs too, which leave the profiles as they were.
    if (read.ok() && read.value != m_profiles) {
        m_profiles = read.value;
        emit changed();
    }
}

HistoryFollowedJobStore::HistoryFollowedJobStore(HistoryStore &store, QObject *parent)
    : FollowedJobStore(parent)
    , m_store(store)
{
    read();
    connect(&m_store, &HistoryStore::changed, this, &HistoryFollowedJobStore::read);
}

void HistoryFollowedJobStore::add(const FollowedJob &job)
{
    StoreError error = m_store.add_followed_job(job);
    // A job kept before sbatch answered gets its id.
    if (error.kind == StoreError::Kind::Exists)
        error = m_store.complete_followed_job(job.job_folder, job.job_id);
    if (error)
        emit failed(error);
}

void HistoryFollowedJobStore::request_stop(const QString &job_folder)
{
    const StoreError error = m_store.request_job_stop(job_folder);
    // A job that is no longer followed needs no stop, so NotFound is not reported.
    if (error && error.kind != StoreError::Kind::NotFound)
        emit failed(error);
}

void HistoryFollowedJobStore::remove(const QString &job_folder)
{
    const StoreError error = m_store.remove_followed_job(job_folder);
    if (error && error.kind != StoreError::Kind::NotFound)
        emit failed(error);
}

void HistoryFollowedJobStore::read()
{
    const StoreAnswer<QList<StoredJob>> read = m_store.followed_jobs();
    if (!read.ok())
        return;
    // The run ids are dropped here, as jobs() hands out the jobs alone.
    QList<FollowedJob> jobs;
    for (const StoredJob &stored : read.value)
        jobs << stored.job;
    if (jobs != m_jobs) {
        m_jobs = jobs;
        emit changed();
    }
}

ClusterStores::ClusterStores(HistoryStore &history)
{
    // This also holds for a store opened read-only because a newer program wrote its tables.
    if (!history.writable()) {
        profiles = std::make_unique<IniProfileStore>();
        jobs = std::make_unique<IniFollowedJobStore>();
        return;
    }
    ProgramSettings settings;
    // The takeover comes before the two stores are made, so that their first read already finds
    // the entries. If it fails, the history store is used all the same and the error is kept for
    // the window.
    takeover_error = history.take_over_settings(settings).error;
    profiles = std::make_unique<HistoryProfileStore>(history);
    jobs = std::make_unique<HistoryFollowedJobStore>(history);
}
