/*
 * Builds the shell text that the login node runs for a job array, and splits the list of started
 * folders back into names. A token line goes before each answer so that the output can be cut into
 * sections.
 */
#include "cluster/array_scripts.h"

#include "cluster/job_folder.h"
#include "cluster/posix_quote.h"
#include "cluster/remote_scripts.h"

QByteArray config_script(const QByteArray &token)
{
    return section_line(token, "config") + "scontrol show config </dev/null || exit 6\n";
}

QByteArray array_poll_script(
    const QString &job_folder, const QString &array_id, const QByteArray &token)
{
    return enter_job_folder(job_folder) + section_line(token, "tasks") + "squeue -r -h -t all -j "
        + posix_quote(array_id) + " -o '%K|%T|%r' </dev/null 2>&1\n"
        + section_line(token, "started") + "for f in */" + job_output_file
        + "; do\n"
          "  if [ -f \"$f\" ]; then printf '%s\\n' \"${f%/*}\"; fi\n"
          "done\n"
          "exit 0\n";
}

QByteArray molecule_records_script(
    const QString &job_folder, const QStringList &folders, const QByteArray &token)
{
    QByteArray script = enter_job_folder(job_folder);
    for (const QString &folder : folders) {
        const QByteArray quoted = posix_quote(folder);
        script += section_line(token, "exit " + folder.toUtf8()) + "cat " + quoted + "/"
            + job_exit_file + " 2>/dev/null\n" + section_line(token, "output " + folder.toUtf8())
            + "cat " + quoted + "/" + job_output_file + " 2>/dev/null\n";
    }
    // A missing file makes the last cat fail; exit 0 keeps that from being the script's status.
    return script + "exit 0\n";
}

QStringList started_folders(const QByteArray &section)
{
    return QString::fromUtf8(section).split(u'\n', Qt::SkipEmptyParts);
}
