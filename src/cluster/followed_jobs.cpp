/*
 * Stores the followed jobs as one settings array, with each profile in a nested group. Adding and
 * removing both load the whole list, change it in memory and write all of it back. The job folder
 * is the key, so one folder has one entry after repeated adds.
 */
#include "cluster/followed_jobs.h"

#include <QSettings>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString jobs_group = u"followed_cluster_jobs"_s;

void save_followed_jobs(QSettings &settings, const QList<FollowedJob> &jobs)
{
    // The old array is cleared first, since writing a shorter one would leave the keys of the
    // surplus entries behind: going from 3 jobs to 2 would keep those under index 3.
    settings.remove(jobs_group);
    settings.beginWriteArray(jobs_group, int(jobs.size()));
    for (int i = 0; i < jobs.size(); ++i) {
        settings.setArrayIndex(i);
        const FollowedJob &job = jobs[i];
        settings.setValue(u"job_id"_s, job.job_id);
        settings.setValue(u"job_folder"_s, job.job_folder);
        settings.setValue(u"input_folder"_s, job.input_folder);
        settings.setValue(u"uploaded"_s, job.uploaded);
        settings.setValue(u"stop_requested"_s, job.stop_requested);
        settings.beginGroup(u"profile"_s);
        write_cluster_profile(settings, job.profile);
        settings.endGroup();
    }
    settings.endArray();
    // Written out now, so that another window reading the file sees the change.
    settings.sync();
}

} // namespace

QList<FollowedJob> load_followed_jobs(QSettings &settings)
{
    QList<FollowedJob> jobs;
    const int count = settings.beginReadArray(jobs_group);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        FollowedJob job;
        job.job_id = settings.value(u"job_id"_s).toString();
        job.job_folder = settings.value(u"job_folder"_s).toString();
        job.input_folder = settings.value(u"input_folder"_s).toString();
        job.uploaded = settings.value(u"uploaded"_s).toStringList();
        // An entry without this key reads as false, that is, not stopped.
        job.stop_requested = settings.value(u"stop_requested"_s).toBool();
        settings.beginGroup(u"profile"_s);
        job.profile = read_cluster_profile(settings);
        settings.endGroup();
        jobs << job;
    }
    settings.endArray();
    return jobs;
}

void add_followed_job(QSettings &settings, const FollowedJob &job)
{
    QList<FollowedJob> jobs = load_followed_jobs(settings);
    // Kept before sbatch answers, and again with its id.
    const auto known = std::find_if(jobs.begin(), jobs.end(),
        [&](const FollowedJob &other) { return other.job_folder == job.job_folder; });
    // The entry is replaced whole and keeps its place in the list. A caller has to pass every
    // field as it should stay, stop_requested included.
    if (known != jobs.end())
        *known = job;
    else
        jobs << job;
    save_followed_jobs(settings, jobs);
}

void remove_followed_job(QSettings &settings, const QString &job_folder)
{
    QList<FollowedJob> jobs = load_followed_jobs(settings);
    jobs.removeIf([&](const FollowedJob &job) { return job.job_folder == job_folder; });
    save_followed_jobs(settings, jobs);
}
