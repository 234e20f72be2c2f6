#pragma once

#include "calc/run_factory.h"
#include "cluster/login_retries.h"

class FollowedJobStore;
class ProfileStore;

// Runs here, or as Slurm jobs on the clusters of the kept profiles; jobs are followed in the
// store of followed jobs.
class RunPlaces final : public RunFactory
{
public:
    // `login_pauses`: how long a cluster run waits for a login node that does not answer.
    RunPlaces(ProfileStore &profiles, FollowedJobStore &jobs,
        LoginRetries::Pauses login_pauses = LoginRetries::standard_pauses());

    CalculationRun *create(const QString &place, const QStringList &command,
        const QString &xyz_file, QObject *parent) override;
    CalculationRun *take_up(const QString &job_folder, QObject *parent) override;

private:
    ProfileStore &m_profiles;
    FollowedJobStore &m_jobs;
    LoginRetries::Pauses m_login_pauses;
    LocalRuns m_here;
};
