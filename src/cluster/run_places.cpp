/*
 * Picks the kind of run that fits a place or a job folder. An empty place runs here and the name
 * of a kept profile gives a cluster run; a name without a profile still yields a run object, which
 * carries the error text, so the caller needs no separate failure path.
 */
#include "cluster/run_places.h"

#include "calc/unstartable_run.h"
#include "cluster/cluster_run.h"
#include "cluster/followed_job_store.h"
#include "cluster/profile_store.h"
#include "tools/tr.h"

using namespace Qt::StringLiterals;

RunPlaces::RunPlaces(
    ProfileStore &profiles, FollowedJobStore &jobs, LoginRetries::Pauses login_pauses)
    : m_profiles(profiles)
    , m_jobs(jobs)
    , m_login_pauses(std::move(login_pauses))
{ }

CalculationRun *RunPlaces::create(
    const QString &place, const QStringList &command, const QString &xyz_file, QObject *parent)
{
    if (place.isEmpty())
        return m_here.create(place, command, xyz_file, parent);
    if (const std::optional<ClusterProfile> profile = m_profiles.find(place))
        return new ClusterRun(
            *profile, command, xyz_file, m_jobs, LoginRetries(m_login_pauses), parent);
    return new UnstartableRun(Tr::tr("找不到集群配置 ") + place, parent);
}

CalculationRun *RunPlaces::take_up(const QString &job_folder, QObject *parent)
{
    // Followed cluster jobs are searched first; a folder that none of them has is handed to the
    // local runs.
    for (const FollowedJob &job : m_jobs.jobs()) {
        if (job.job_folder == job_folder)
            return new ClusterRun(job, m_jobs, LoginRetries(m_login_pauses), parent);
    }
    return m_here.take_up(job_folder, parent);
}
