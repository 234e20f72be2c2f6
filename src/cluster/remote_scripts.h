#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The POSIX sh scripts that ssh hands to `sh -s` on the login node, and readers of their
// answers. Every value in them is quoted by posix_quote; the login shell itself sees only
// "sh -s". Answers come in sections that begin with a line holding a random token, so that
// whatever the user's shell start-up files print before them is ignored.

// A file handed over whole: its name in the job folder and its bytes.
struct JobFile
{
    QString name;
    QByteArray bytes;
};

// The remote scripts' own exit statuses; ssh itself ends with 255 when it fails.
inline constexpr int folder_not_made_status = 3;
inline constexpr int sbatch_refused_status = 4;
inline constexpr int folder_missing_status = 5;

// A script's line that begins the section `name` of its answer.
QByteArray section_line(const QByteArray &token, const QByteArray &name);
// A script's line that enters the job folder, or ends the script with folder_missing_status.
QByteArray enter_job_folder(const QString &job_folder);

// Makes the job folder (which must not exist yet), writes the files into it (a name may hold
// a subfolder, made as needed) and submits the job script from there. Section "sbatch":
// sbatch's output.
QByteArray submit_script(const QString &job_folder, const QList<JobFile> &files,
    const QStringList &sbatch_arguments, const QByteArray &token);

// One look at a job: sections "state" (squeue), "job" (scontrol), "exit" (the recorded exit
// status) and last "output" (the job's output from byte `offset` on, up to the end).
QByteArray poll_script(
    const QString &job_folder, const QString &job_id, qint64 offset, const QByteArray &token);

QByteArray cancel_script(const QString &job_id);

// Looks for the job submitted from the job folder under `job_name`: sections "folder" (the
// folder's physical path, as Slurm records it) and "queue" (squeue's jobs of that name with their
// working folders).
QByteArray find_script(const QString &job_folder, const QString &job_name, const QByteArray &token);

// Streams every regular file of the job folder except `skipped`: for each a line
// "token size name", then a line "token data" and then the files' bytes one after another, in
// the order of the lines (FetchStreamReader reads it).
QByteArray fetch_script(
    const QString &job_folder, const QStringList &skipped, const QByteArray &token);

QByteArray remove_script(const QString &job_folder);

// The sections of an answer by name. The last section runs to the end of the answer; the
// others lose the line end that the next section's header line began with.
QMap<QString, QByteArray> answer_sections(const QByteArray &answer, const QByteArray &token);
