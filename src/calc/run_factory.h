#pragma once

#include "calc/calculation_run.h"

#include <QStringList>

// Makes the run that carries out a calculation where it is to run. The session knows runs only
// through this, so the places (here, a cluster) can be added without the session knowing them.
class RunFactory
{
public:
    virtual ~RunFactory() = default;

    // A run of xtb's argument vector `command` (as it would run here) on `xyz_file`: here when
    // `place` is empty, otherwise on the cluster profile of that name.
    virtual CalculationRun *create(
        const QString &place, const QStringList &command, const QString &xyz_file, QObject *parent)
        = 0;
    // A run that follows the cluster job in `job_folder`, submitted earlier, to its end.
    virtual CalculationRun *take_up(const QString &job_folder, QObject *parent) = 0;
};

// Every calculation here, with xtb from the search path and the environment it needs.
class LocalRuns final : public RunFactory
{
public:
    // `threads`: OpenMP threads for each xtb, for runs that share the cores; 0 leaves the
    // user's setting.
    explicit LocalRuns(int threads = 0)
        : m_threads(threads)
    { }

    CalculationRun *create(const QString &place, const QStringList &command,
        const QString &xyz_file, QObject *parent) override;
    CalculationRun *take_up(const QString &job_folder, QObject *parent) override;

private:
    int m_threads;
};
