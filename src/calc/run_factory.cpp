/*
 * Makes the runs of calculations on this machine: an xtb run with its environment prepared, or,
 * since no cluster jobs are known here, a run that carries the reason it cannot start.
 */
#include "calc/run_factory.h"

#include "calc/unstartable_run.h"
#include "calc/xtb_environment.h"
#include "calc/xtb_run.h"
#include "tools/tr.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

CalculationRun *LocalRuns::create(
    const QString &, const QStringList &command, const QString &xyz_file, QObject *parent)
{
    QProcessEnvironment environment = xtb_environment(
        QProcessEnvironment::systemEnvironment(), QStandardPaths::findExecutable(u"xtb"_s));
    // Replaces a value inherited from the system; with 0 the variable stays as xtb_environment
    // returned it.
    if (m_threads > 0)
        environment.insert(u"OMP_NUM_THREADS"_s, QString::number(m_threads));
    return new XtbRun(command, xyz_file, environment, parent);
}

CalculationRun *LocalRuns::take_up(const QString &job_folder, QObject *parent)
{
    return new UnstartableRun(Tr::tr("找不到集群作业 ") + job_folder, parent);
}
