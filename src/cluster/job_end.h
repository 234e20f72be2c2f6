#pragma once

#include "calc/calculation_run.h"

#include <QString>
#include <optional>

// xtb's last line when it ends normally; "abnormal termination of xtb" when it gives up.
bool says_normal_end(const QString &lines);

// What is known of a cluster job's xtb once Slurm has ended it.
struct JobEndFacts
{
    QString job_id; // as the user knows it, e.g. "42" or "42_3"
    std::optional<int> exit_code; // as the job script recorded it
    QString state; // Slurm's final state; empty when Slurm no longer knew the job
    bool saw_normal_end = false; // xtb's output holds "normal termination of xtb"
    bool stop_requested = false;
};

// How the job ended. A job cut short (a full disk, a dead node) may leave neither its exit
// status nor xtb's last line while Slurm still calls it completed, so it is never taken for
// xtb's success without both.
RunEnd cluster_job_end(const JobEndFacts &facts);
