#pragma once

#include "cluster/array_packing.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The names Velquin gives its own files in a job folder; they are not fetched back.
inline constexpr auto job_script_file = "velquin-job.sh";
inline constexpr auto job_output_file = "velquin-output.txt";
inline constexpr auto job_exit_file = "velquin-exit";
inline constexpr auto job_slurm_file = "velquin-slurm.txt";
QStringList job_bookkeeping_files();
// Slurm's output of a job array's tasks, one file a task ("%a": the task's index).
inline constexpr auto array_slurm_file = "velquin-slurm-%a.txt";

// The job's name in Slurm for an XYZ file of this name: "velquin-" and the file's base name, with
// anything but letters, digits, ".", "_" and "-" replaced. Not unique: its folder tells jobs apart.
QString job_name(const QString &xyz_file_name);

// A fresh job folder's name: the time of submission and a random part, safe in any shell.
QString job_folder_name(const QDateTime &when, quint32 random);
// True for names job_folder_name makes; only such folders are ever removed.
bool is_job_folder_name(const QString &name);

// A path on the login node as one shell word: absolute paths as they are, others below the
// home folder ("$HOME"/'rest'), the empty path as the home folder itself.
QByteArray remote_path_word(const QString &path);

// What the job script needs to know.
struct JobScriptInput
{
    QString folder; // the job folder on the cluster (relative to home unless absolute)
    QString setup_lines; // the user's own lines, run before xtb as written
    QStringList xtb_arguments; // "xtb", the XYZ file's name in the job folder, the options
};

// The batch script: enters the job folder or gives up, sends everything it prints to the
// output file that Velquin follows, runs xtb with unbuffered output, and records xtb's exit
// status in a file written whole, also when Slurm ends the job with SIGTERM.
QByteArray job_script(const JobScriptInput &input);

// The folder of a job array's molecule `index` in its job folder: "000", "001", … ("1000" on).
QString array_molecule_folder(int index);

// A job array's batch script, its job folder's job_script_file: enters the job folder or gives up,
// then runs the molecules of task $SLURM_ARRAY_TASK_ID one after another, each by the job script in
// its own folder (which records its exit status), whatever became of the one before. Slurm's
// SIGTERM ends the task: the molecule running records it, the ones after it never begin.
QByteArray array_job_script(const QString &folder, const ArrayPacking &packing);

// The XYZ file's name as an argument in the job folder: one that begins with "-" is given as
// "./name", so that xtb does not take it for an option.
QString job_argument_for_file(const QString &name);
