#pragma once

#include "calc/run_files.h"
#include "calc/run_request.h"
#include "calc/run_results.h"
#include "calc/run_verdict.h"
#include "calc/xtb_output.h"

#include <QDateTime>
#include <QStringList>

// Everything one calculation produced: what was asked, where it ran and what came of it. The
// run's folder is kept here and nowhere else.
struct RunReport
{
    RunRequest request;
    std::optional<JobTakeUp> take_up; // set when the run follows a job submitted earlier
    QString xyz_file; // the structure xtb got, after any conversion
    QStringList command; // xtb's argument vector as it would run here
    RunFiles files; // the run's folder before xtb started: tells which files it wrote
    RunVerdict verdict;
    XtbResult result; // what xtb's output said
    RunResults results; // what the files the run wrote show
    QDateTime started, ended;
    QString job_id; // the cluster's id for the job; empty for a run here
    bool xtb_started = false; // false when the calculation ended before xtb (a refusal)

    const QString &folder() const { return files.folder(); }
};
