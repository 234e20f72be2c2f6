/*
 * Builds the shell scripts for the login node and takes their answers apart. Folder paths go in
 * through remote_path_word and other values through posix_quote, so the shell reads each as one
 * word. Scripts with several results print a line of token and name before each one, and
 * answer_sections cuts the answer at these lines; fetch_script has a layout of its own. Commands
 * that might read input get /dev/null, so that they take nothing from the shell's own input.
 */
#include "cluster/remote_scripts.h"

#include "cluster/job_folder.h"
#include "cluster/posix_quote.h"

using namespace Qt::StringLiterals;

// The line break in front puts the marker at the start of a line even when the output before it
// did not end with one.
QByteArray section_line(const QByteArray &token, const QByteArray &name)
{
    return "printf '\\n%s\\n' " + posix_quote(QByteArrayView(token + ' ' + name)) + '\n';
}

QByteArray enter_job_folder(const QString &job_folder)
{
    return "cd " + remote_path_word(job_folder) + " 2>/dev/null || exit "
        + QByteArray::number(folder_missing_status) + '\n';
}

QByteArray submit_script(const QString &job_folder, const QList<JobFile> &files,
    const QStringList &sbatch_arguments, const QByteArray &token)
{
    const QByteArray not_made = " || exit " + QByteArray::number(folder_not_made_status) + '\n';
    const qsizetype slash = job_folder.lastIndexOf(u'/');
    const QString parent = slash < 0 ? QString() : job_folder.left(slash);
    QByteArray script = "mkdir -p " + remote_path_word(parent) + not_made;
    // Without "-p" mkdir fails for a folder that exists, so no other job's folder is reused. Only
    // the parent may exist already: "velquin" for "velquin/a", the home folder when there is no
    // slash.
    script += "mkdir " + remote_path_word(job_folder) + not_made;
    script += "cd " + remote_path_word(job_folder) + not_made;
    for (const JobFile &file : files) {
        if (const qsizetype slash = file.name.lastIndexOf(u'/'); slash > 0)
            script += "mkdir -p " + posix_quote(file.name.left(slash)) + not_made;
        script += "printf '%s' " + posix_quote(QByteArrayView(file.bytes)) + " >"
            + posix_quote(file.name) + not_made;
    }
    // Printed once the folder and all files are in place, so an answer with this section comes
    // from a script that got as far as sbatch.
    script += section_line(token, "sbatch");
    script += "sbatch --parsable";
    for (const QString &argument : sbatch_arguments)
        script += ' ' + posix_quote(argument);
    script += ' ' + posix_quote(QString::fromLatin1(job_script_file)) + " </dev/null || exit "
        + QByteArray::number(sbatch_refused_status) + '\n';
    return script;
}

QByteArray poll_script(
    const QString &job_folder, const QString &job_id, qint64 offset, const QByteArray &token)
{
    const QByteArray id = posix_quote(job_id);
    // tail counts bytes from 1, hence offset + 1: offset 0 gives "+1", the whole file, and 500
    // gives "+501". The exit record is read before the output, so that output read after it is
    // complete. The closing "exit 0" keeps a missing file or a complaint from squeue from failing
    // the whole look.
    return enter_job_folder(job_folder) + section_line(token, "state") + "squeue -h -t all -j " + id
        + " -o '%T|%r' </dev/null 2>&1\n" + section_line(token, "job") + "scontrol show job -o "
        + id + " </dev/null 2>&1\n" + section_line(token, "exit") + "cat " + job_exit_file
        + " 2>/dev/null\n" + section_line(token, "output") + "tail -c +"
        + QByteArray::number(offset + 1) + ' ' + job_output_file + " 2>/dev/null\nexit 0\n";
}

QByteArray cancel_script(const QString &job_id)
{
    return "scancel " + posix_quote(job_id) + " </dev/null\n";
}

QByteArray find_script(const QString &job_folder, const QString &job_name, const QByteArray &token)
{
    // "pwd -P" prints the folder with symbolic links resolved, for comparison with the working
    // directories that "%Z" lists.
    return enter_job_folder(job_folder) + section_line(token, "folder") + "pwd -P\n"
        + section_line(token, "queue") + "squeue -h -t all -n " + posix_quote(job_name)
        + " -o '%i|%Z' </dev/null || exit 6\n";
}

// The answer is one line of token, size and name for each file, a line of token and "data", then
// the bytes of all files joined in the same order, to be cut apart by the sizes. The three globs
// cover hidden names but not "." and ".."; one that matches nothing stays as text and fails the
// "-f" test. wc's closing total line is left unread.
QByteArray fetch_script(
    const QString &job_folder, const QStringList &skipped, const QByteArray &token)
{
    // Beginning with the empty word keeps the case pattern valid when no names are to be skipped.
    QByteArray skip_pattern = "''";
    for (const QString &name : skipped)
        skip_pattern += '|' + posix_quote(name);
    const QByteArray quoted_token = posix_quote(QByteArrayView(token));
    // Two programs in all, whatever the number of files: one wc for the sizes and one cat for the
    // bytes, since starting a program per file costs more than the bytes of a hundred small files.
    // Names with a line break would break wc's lines and the header lines; xtb writes none.
    return enter_job_folder(job_folder)
        + "wanted() {\n"
          "  [ -f \"$1\" ] || return 1\n"
          "  case $1 in "
        + skip_pattern
        + ") return 1 ;; *'\n'*) return 1 ;; esac\n"
          "}\n"
          "set --\n"
          "for f in * .[!.]* ..?*; do\n"
          "  if wanted \"$f\"; then set -- \"$@\" \"$f\"; fi\n"
          "done\n"
          "if [ $# -gt 0 ]; then\n"
          "  sizes=$(wc -c -- \"$@\" </dev/null) || exit 6\n"
          "  printf '%s\\n' \"$sizes\" | {\n"
          "    for f; do\n"
          "      read -r size rest || exit 6\n"
          "      printf '%s %s %s\\n' "
        + quoted_token
        + " \"$size\" \"$f\"\n"
          "    done\n"
          "  } || exit 6\n"
          "fi\n"
          "printf '%s data\\n' "
        + quoted_token
        + "\n"
          "if [ $# -gt 0 ]; then cat -- \"$@\" </dev/null || exit 6; fi\n"
          "exit 0\n";
}

QByteArray remove_script(const QString &job_folder)
{
    return "rm -rf " + remote_path_word(job_folder) + '\n';
}

// Text before the first marker, such as a login greeting, is dropped. With token T, "\nT
// state\nRUNNING|None\n\nT job\n" gives "state" the text "RUNNING|None\n": the line break that
// belongs to the next marker is cut off. A marker line that was not received whole ends the
// search, so its section is absent.
QMap<QString, QByteArray> answer_sections(const QByteArray &answer, const QByteArray &token)
{
    QMap<QString, QByteArray> sections;
    const QByteArray marker = '\n' + token + ' ';
    qsizetype at = answer.indexOf(marker);
    while (at >= 0) {
        const qsizetype name_begin = at + marker.size();
        const qsizetype name_end = answer.indexOf('\n', name_begin);
        if (name_end < 0)
            break;
        const QString name = QString::fromLatin1(answer.mid(name_begin, name_end - name_begin));
        const qsizetype next = answer.indexOf(marker, name_end);
        // The output section comes last and may hold anything, even the marker: it is never
        // searched.
        const bool last = next < 0 || name == u"output"_s;
        sections.insert(name, answer.mid(name_end + 1, last ? -1 : next - name_end - 1));
        if (last)
            break;
        at = next;
    }
    return sections;
}
