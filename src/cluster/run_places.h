#pragma once

#include "calc/run_factory.h"

class FollowedJobStore;
class ProfileStore;

// Runs here, or as Slurm jobs on the clusters of the kept profiles; jobs are followed in the
// store of followed jobs.
class RunPlaces final : public RunFactory
{
public:
    RunPlaces(ProfileStore &profiles, FollowedJobStore &jobs);

    CalculationRun *create(const QString &place, const QStringList &command,
        const QString &xyz_file, QObject *parent) override;
    CalculationRun *take_up(const QString &job_folder, QObject *parent) override;

private:
    ProfileStore &m_profiles;
    FollowedJobStore &m_jobs;
    LocalRuns m_here;
};
