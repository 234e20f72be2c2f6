/*
 * Builds the names, quoted paths and shell scripts that a job on the cluster is made of. The file
 * names used in the scripts are the same constants that the bookkeeping list returns, and the
 * array script calls each molecule's own job script by its numbered subfolder. Text from outside
 * is quoted before it enters a command, except the profile's setup lines, which are meant to run
 * as shell code.
 */
#include "cluster/job_folder.h"

#include "cluster/posix_quote.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

QStringList job_bookkeeping_files()
{
    return {QString::fromLatin1(job_script_file), QString::fromLatin1(job_output_file),
        QString::fromLatin1(job_exit_file), QString::fromLatin1(job_exit_file) + u".part"_s,
        QString::fromLatin1(job_slurm_file)};
}

// Only the last suffix is dropped: "my mol.v2.xyz" gives "my_mol.v2" after the prefix. The search
// for a lost job builds the name again, so the same input must keep giving the same name.
QString job_name(const QString &xyz_file_name)
{
    static const QRegularExpression unsafe(u"[^A-Za-z0-9._-]"_s);
    return u"velquin-"_s + QFileInfo(xyz_file_name).completeBaseName().replace(unsafe, u"_"_s);
}

// The random part is padded to 8 lowercase hex digits, 0x1a2b becoming "00001a2b";
// is_job_folder_name expects exactly this form.
QString job_folder_name(const QDateTime &when, quint32 random)
{
    return u"velquin-"_s + when.toString(u"yyyyMMdd-HHmmss"_s) + u'-'
        + QString::number(random, 16).rightJustified(8, u'0');
}

bool is_job_folder_name(const QString &name)
{
    static const QRegularExpression pattern(u"^velquin-\\d{8}-\\d{6}-[0-9a-f]{8}$"_s);
    return pattern.match(name).hasMatch();
}

// $HOME stands in double quotes outside the quoted path, since the shell must expand it but
// nothing in the path.
QByteArray remote_path_word(const QString &path)
{
    if (path.startsWith(u'/'))
        return posix_quote(path);
    if (path.isEmpty())
        return "\"$HOME\"";
    return "\"$HOME\"/" + posix_quote(path);
}

// Has to agree with the '%03d' in the array script: 7 gives "007", and 1000 keeps its four digits.
QString array_molecule_folder(int index)
{
    return QString::number(index).rightJustified(3, u'0');
}

// Task ids count from 0. With 10 molecules at 4 per task, task 2 starts at 8, its end of 12 is cut
// to 10, and it runs molecules 8 and 9.
QByteArray array_job_script(const QString &folder, const ArrayPacking &packing)
{
    return "#!/bin/sh\n"
           "# Written by Velquin: runs this array task's molecules one after another.\n"
           "cd "
        + remote_path_word(folder)
        + " || exit 1\n"
          "# Slurm ends a cancelled or timed-out task with SIGTERM.\n"
          "trap 'exit 143' TERM\n"
          "molecule=$((SLURM_ARRAY_TASK_ID * "
        + QByteArray::number(packing.molecules_per_task)
        + "))\n"
          "end=$((molecule + "
        + QByteArray::number(packing.molecules_per_task)
        + "))\n"
          "if [ \"$end\" -gt "
        + QByteArray::number(packing.molecules)
        + " ]; then end=" + QByteArray::number(packing.molecules)
        + "; fi\n"
          "while [ \"$molecule\" -lt \"$end\" ]; do\n"
          "  # In the background, so that the trap runs as soon as SIGTERM comes.\n"
          "  sh \"$(printf '%03d' \"$molecule\")/"
        + job_script_file
        + "\" &\n"
          "  wait $!\n"
          "  molecule=$((molecule + 1))\n"
          "done\n";
}

// Keeps xtb from reading a file name such as "-a.xyz" as an option.
QString job_argument_for_file(const QString &name)
{
    return name.startsWith(u'-') ? u"./"_s + name : name;
}

QByteArray job_script(const JobScriptInput &input)
{
    const QByteArray folder = remote_path_word(input.folder);
    QByteArray xtb;
    for (const QString &argument : input.xtb_arguments)
        xtb += posix_quote(argument) + ' ';

    // Output is redirected before the setup lines run, so their messages land in the job's output
    // too. The second cd undoes any change of folder they made. xtb runs in the background because
    // a shell delays a trap until a foreground command ends, while wait is interrupted at once;
    // 143 is 128 plus SIGTERM's 15.
    QByteArray script = "#!/bin/sh\n"
                        "# Written by Velquin: runs xtb in this job's folder.\n"
                        "cd "
        + folder
        + " || exit 1\n"
          "exec >"
        + job_output_file
        + " 2>&1\n"
          "# The exit status is written whole, so that a reader never sees half of it.\n"
          "record_exit() {\n"
          "  printf '%s\\n' \"$1\" >"
        + job_exit_file + ".part && mv " + job_exit_file + ".part " + job_exit_file
        + "\n"
          "}\n"
          "# Slurm ends a cancelled or timed-out job with SIGTERM.\n"
          "trap 'record_exit 143; exit 143' TERM\n"
          "export OMP_NUM_THREADS=\"${SLURM_CPUS_PER_TASK:-1}\"\n"
          "# The lines to run before xtb, as written in the profile:\n"
        + input.setup_lines.toUtf8()
        + "\n"
          "cd "
        + folder
        + " || exit 1\n"
          "# Without this, xtb's output reaches the file in 4 KB pieces every few seconds.\n"
          "export GFORTRAN_UNBUFFERED_PRECONNECTED=y\n"
        + xtb
        + "&\n"
          "wait $!\n"
          "status=$?\n"
          "record_exit \"$status\"\n"
          "exit \"$status\"\n";
    return script;
}
