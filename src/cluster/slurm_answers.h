#pragma once

#include "calc/calculation_run.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

// Readers of what Slurm's commands print, as plain functions over their text.

// `sbatch --parsable`: the job id, or nothing when the text holds none. Accepts "ID" and
// "ID;cluster".
std::optional<QString> parse_sbatch_job_id(const QByteArray &standard_output);

// `squeue -h -t all -j ID -o '%T|%r'` with its error output merged.
struct QueueAnswer
{
    enum class Kind {
        Listed, // Slurm knows the job: `state` and `reason` are set
        Unknown, // Slurm no longer knows the job (it ended long ago, or never existed)
        Error, // squeue failed otherwise: `text` says why
    };
    Kind kind = Kind::Error;
    QString state; // e.g. PENDING, RUNNING, COMPLETED, TIMEOUT
    QString reason; // Slurm's reason, e.g. Resources, TimeLimit; empty for "None"
    QString text; // the answer as printed, trimmed
};
QueueAnswer parse_squeue_state(const QByteArray &answer);

// `squeue -r -h -t all -j ID -o '%K|%T|%r'` with its error output merged: one line a task of the
// job array ID, the pending ones too.
struct ArrayQueueAnswer
{
    QueueAnswer::Kind kind = QueueAnswer::Kind::Error; // Listed: Slurm lists the array's tasks
    QMap<int, QueueAnswer> tasks; // Listed: by task index
    QString text; // the answer as printed, trimmed
};
ArrayQueueAnswer parse_array_tasks(const QByteArray &answer);

// `scontrol show config`: MaxArraySize, one more than the highest task index a job array may
// have; 0 when the cluster takes no job arrays. Nothing when the text holds no such line.
std::optional<int> parse_max_array_size(const QByteArray &answer);

// `squeue -h -t all -n NAME -o '%i|%Z'`: the id of the job whose working folder is `folder`,
// nothing when none is listed.
std::optional<QString> parse_job_in_folder(const QByteArray &answer, const QString &folder);

// True for the states after which a job never runs again.
bool is_final_job_state(const QString &state);

// A state before the end as the pane shows it: "排队中", "运行中", or Slurm's own word.
QString live_state_words(const QString &state);
// Slurm's reason beside it; a held job says who holds it.
QString live_reason_words(const QString &reason);
// The step a state before the end stands for; nothing for states that are neither (SUSPENDED).
std::optional<JobStep> live_job_step(const QString &state);

// `scontrol show job -o ID`: the fields Velquin needs, from their first occurrence.
struct JobRecord
{
    QString state; // JobState
    QString reason; // Reason, empty for "None"
    std::optional<int> exit_code; // ExitCode=rc:signal: rc, or the negated signal when one is set
    int restarts = 0; // Restarts: how often the job was requeued and began again
};
std::optional<JobRecord> parse_scontrol_job(const QByteArray &answer);

// The exit status the job script recorded, when the text holds one.
std::optional<int> parse_exit_record(const QByteArray &text);
