#include "calc/run_factory.h"

#include "calc/unstartable_run.h"
#include "calc/xtb_environment.h"
#include "calc/xtb_run.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

CalculationRun *LocalRuns::create(
    const QString &, const QStringList &command, const QString &xyz_file, QObject *parent)
{
    return new XtbRun(command, xyz_file,
        xtb_environment(
            QProcessEnvironment::systemEnvironment(), QStandardPaths::findExecutable(u"xtb"_s)),
        parent);
}

CalculationRun *LocalRuns::take_up(const QString &job_folder, QObject *parent)
{
    return new UnstartableRun(u"找不到集群作业 "_s + job_folder, parent);
}
