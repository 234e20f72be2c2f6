#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The login node's scripts for a job array, in the manner of remote_scripts.h: every value quoted,
// answers in sections after the random token's lines.

// Slurm's configuration: section "config" (scontrol show config).
QByteArray config_script(const QByteArray &token);

// One look at a job array: sections "tasks" (squeue -r, one task a line, with its error output)
// and "started" (the molecules' folders that hold an output file, one a line).
QByteArray array_poll_script(
    const QString &job_folder, const QString &array_id, const QByteArray &token);

// What the molecules in `folders` of the job folder left: for each folder F, sections "exit F"
// (its recorded exit status) and "output F" (its whole output).
QByteArray molecule_records_script(
    const QString &job_folder, const QStringList &folders, const QByteArray &token);

// The molecule folders' names in the "started" section.
QStringList started_folders(const QByteArray &section);
