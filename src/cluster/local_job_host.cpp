/*
 * Runs sbatch, squeue, scontrol and scancel on this machine and works on the job folders directly
 * on disk. Operations on a job folder first make its path absolute, then answer through `done`:
 * from the callback of the last program they run, or from a zero timer when the outcome is known
 * without one. The host keeps no state between calls, so what is known of a job comes from Slurm
 * and the files in its folder. Only the copying in fetch is handed to a BackgroundFetch; the other
 * file work happens on the calling thread.
 */
#include "cluster/local_job_host.h"

#include "cluster/job_folder.h"
#include "cluster/slurm_answers.h"
#include "cluster/staged_files.h"
#include "tools/captured_process.h"
#include "tools/tr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// 1 << 20 is 1,048,576 bytes: a file of 2.5 MiB is copied in three pieces, and a stop request is
// noticed between pieces.
constexpr qint64 copy_piece = 1 << 20;

// filePath leaves an absolute path as it is; with the home folder /home/u, "velquin/a" becomes
// "/home/u/velquin/a".
QString absolute(const QString &job_folder)
{
    return QDir::home().filePath(job_folder);
}

// For a run already known to have failed. The start error comes first, since a program that never
// started has printed nothing.
QString program_failure(const QString &program, const CapturedRun &run)
{
    if (!run.start_error.isEmpty())
        return Tr::tr("无法启动 %1：%2").arg(program, run.start_error);
    return QString::fromLocal8Bit(run.error_output).trimmed();
}

// Everything from byte `offset` to the end. A file that is missing or cannot be opened gives empty
// bytes, just like one with nothing new, so a job that has not written its files yet is no error.
QByteArray read_from(const QString &path, qint64 offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    return file.readAll();
}

} // namespace

void LocalJobHost::submit(const QString &job_folder, const QList<JobFile> &files,
    const QStringList &sbatch_arguments, std::function<void(const Submitted &)> done)
{
    const QString folder = absolute(job_folder);
    // Answers from the event loop, so that `done` never runs before submit has returned, as with
    // the answers that come from sbatch. With `this` as context, the answer is dropped if the host
    // is destroyed first.
    const auto refuse = [this, done](const QString &text) {
        QTimer::singleShot(0, this, [done, text] { done({{}, text, false}); });
    };
    // mkpath also succeeds for a folder that is already there, so existence is asked first: a
    // submission must not write into another job's folder.
    if (QFileInfo::exists(folder) || !QDir().mkpath(folder))
        return refuse(folder_not_made_text(folder, Tr::tr("文件夹已存在或无法建立")));
    for (const JobFile &file : files) {
        const QString path = QDir(folder).filePath(file.name);
        // QSaveFile puts the file under its own name only at commit, so a failed write leaves no
        // half-written file there. The name may hold a subfolder, as in "000/a.xyz", which is made
        // before the file is opened.
        QSaveFile out(path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !out.open(QIODevice::WriteOnly)
            || out.write(file.bytes) != file.bytes.size() || !out.commit())
            return refuse(folder_not_made_text(folder, out.errorString()));
    }
    // sbatch runs in the job folder, where the script's bare name is found. The options must stand
    // before that name, because sbatch hands whatever follows it to the script.
    run_captured(this, u"sbatch"_s,
        QStringList{u"--parsable"_s} + sbatch_arguments
            + QStringList{QString::fromLatin1(job_script_file)},
        {}, folder, [done](const CapturedRun &run) {
            if (!run.start_error.isEmpty() || run.exit_code != 0)
                return done({{}, sbatch_refused_text(program_failure(u"sbatch"_s, run)), false});
            // An exit status of 0 is not enough: without a job id the job could not be followed,
            // so the raw answer is shown to the user instead.
            const std::optional<QString> id = parse_sbatch_job_id(run.standard_output);
            done(id ? Submitted{*id, {}, false}
                    : Submitted{{}, no_job_id_text(run.standard_output), false});
        });
}

void LocalJobHost::look(const QString &job_folder, const QString &job_id, qint64 offset,
    std::function<void(const Look &)> done)
{
    const QString folder = absolute(job_folder);
    if (!QFileInfo(folder).isDir()) {
        QTimer::singleShot(0, this, [done, text = folder_missing_text(folder)] {
            done({text, false, {}, {}, {}, {}});
        });
        return;
    }
    // "-t all" also lists jobs that have ended but that Slurm still remembers; without it squeue
    // leaves them out. The format gives state and reason, as in "PENDING|Resources". scontrol
    // starts only when squeue has finished, and the files are read after both.
    run_captured(this, u"squeue"_s,
        {u"-h"_s, u"-t"_s, u"all"_s, u"-j"_s, job_id, u"-o"_s, u"%T|%r"_s}, {}, {},
        [this, folder, job_id, offset, done](const CapturedRun &queue) {
            run_captured(this, u"scontrol"_s, {u"show"_s, u"job"_s, u"-o"_s, job_id}, {}, {},
                [folder, offset, done, queue](const CapturedRun &record) {
                    Look look;
                    // Only a squeue that could not be started is an error here. One that ran and
                    // complained, for instance about an unknown job, has its message joined to
                    // look.squeue for the caller to interpret.
                    if (!queue.start_error.isEmpty())
                        look.error = program_failure(u"squeue"_s, queue);
                    look.squeue = queue.standard_output + queue.error_output;
                    look.scontrol = record.standard_output + record.error_output;
                    // The exit status first: output read after it is complete if it is there.
                    look.exit_record
                        = read_from(QDir(folder).filePath(QString::fromLatin1(job_exit_file)), 0);
                    // Only the bytes after those the caller already has: with an offset of 500 the
                    // first 500 are skipped.
                    look.output = read_from(
                        QDir(folder).filePath(QString::fromLatin1(job_output_file)), offset);
                    done(look);
                });
        });
}

void LocalJobHost::read_config(std::function<void(const Config &)> done)
{
    // Unlike in look, a nonzero exit status is an error here, since there is no configuration to
    // interpret without a successful run.
    run_captured(
        this, u"scontrol"_s, {u"show"_s, u"config"_s}, {}, {}, [done](const CapturedRun &run) {
            if (!run.start_error.isEmpty() || run.exit_code != 0)
                return done({program_failure(u"scontrol"_s, run), false, {}});
            done({{}, false, run.standard_output});
        });
}

void LocalJobHost::look_array(
    const QString &job_folder, const QString &array_id, std::function<void(const ArrayLook &)> done)
{
    const QString folder = absolute(job_folder);
    if (!QFileInfo(folder).isDir()) {
        QTimer::singleShot(0, this, [done, text = folder_missing_text(folder)] {
            done({text, false, {}, {}});
        });
        return;
    }
    // "-r" gives each array task a line of its own instead of folding waiting tasks into one. A
    // line holds index, state and reason, as in "3|RUNNING|None".
    run_captured(this, u"squeue"_s,
        {u"-r"_s, u"-h"_s, u"-t"_s, u"all"_s, u"-j"_s, array_id, u"-o"_s, u"%K|%T|%r"_s}, {}, {},
        [folder, done](const CapturedRun &queue) {
            ArrayLook look;
            if (!queue.start_error.isEmpty())
                look.error = program_failure(u"squeue"_s, queue);
            look.tasks = queue.standard_output + queue.error_output;
            const QString output = QString::fromLatin1(job_output_file);
            // A molecule counts as started once its folder holds the output file:
            // 002/velquin-output.txt puts "002" in the list. Other subfolders are passed over.
            for (const QString &molecule :
                QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (QFileInfo(QDir(folder).filePath(molecule + u'/' + output)).isFile())
                    look.started << molecule;
            }
            done(look);
        });
}

void LocalJobHost::read_molecules(const QString &job_folder, const QStringList &folders,
    std::function<void(const MoleculeRecords &)> done)
{
    const QDir folder(absolute(job_folder));
    MoleculeRecords records;
    if (!folder.exists())
        records.error = folder_missing_text(folder.path());
    // One entry is added to both lists for each folder asked for, empty if its file cannot be
    // read, so that the lists keep matching `folders` by index even when the job folder is gone.
    // The exit record is read before the output, for the same reason as in look.
    for (const QString &molecule : folders) {
        const QDir in(folder.filePath(molecule));
        records.exit_records << read_from(in.filePath(QString::fromLatin1(job_exit_file)), 0);
        records.outputs << read_from(in.filePath(QString::fromLatin1(job_output_file)), 0);
    }
    QTimer::singleShot(0, this, [done, records] { done(records); });
}

void LocalJobHost::find(
    const QString &job_folder, const QString &job_name, std::function<void(const Found &)> done)
{
    // The path with symbolic links resolved, to be compared with the working directory that squeue
    // prints for "%Z". It is empty when the folder does not exist.
    const QString folder = QDir(absolute(job_folder)).canonicalPath();
    if (folder.isEmpty()) {
        QTimer::singleShot(0, this, [done] { done({{}, {}, true}); });
        return;
    }
    run_captured(this, u"squeue"_s,
        {u"-h"_s, u"-t"_s, u"all"_s, u"-n"_s, job_name, u"-o"_s, u"%i|%Z"_s}, {}, {},
        [folder, done](const CapturedRun &run) {
            if (!run.start_error.isEmpty() || run.exit_code != 0)
                return done({{}, program_failure(u"squeue"_s, run), false});
            // No match in Slurm's list is an answer and not an error: job_id and error both stay
            // empty.
            done({parse_job_in_folder(run.standard_output, folder).value_or(QString()), {}, false});
        });
}

void LocalJobHost::cancel(const QString &job_id, std::function<void(const QString &)> done)
{
    run_captured(this, u"scancel"_s, {job_id}, {}, {}, [done](const CapturedRun &run) {
        done(run.start_error.isEmpty() && run.exit_code == 0 ? QString()
                                                             : program_failure(u"scancel"_s, run));
    });
}

std::unique_ptr<BackgroundFetch> LocalJobHost::fetch(const QString &job_folder,
    const QStringList &skipped, const QString &staging, const QString &shown_folder,
    BackgroundFetch::Progress progress, std::function<void(const FetchAnswer &)> done)
{
    // The work runs on another thread, so it holds copies of its arguments and does not touch the
    // host.
    auto work = [folder = absolute(job_folder), skipped, staging, shown_folder](
                    const std::atomic_bool &stopped,
                    const BackgroundFetch::Progress &report) -> FetchAnswer {
        if (!QFileInfo(folder).isDir())
            return {folder_missing_text(folder), {}};
        // Hidden files are included; subfolders are not entered. Sorting by name gives a steady
        // order.
        QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        entries.removeIf(
            [&](const QFileInfo &entry) { return skipped.contains(entry.fileName()); });
        StagedFiles files(staging, shown_folder);
        qint64 bytes = 0;
        for (const QFileInfo &entry : std::as_const(entries))
            bytes += entry.size();
        // The totals are announced before the first byte is copied: files of 300 and 700 bytes
        // give 2 files and 1000 bytes.
        files.expect(int(entries.size()), bytes);
        for (const QFileInfo &entry : std::as_const(entries)) {
            QFile in(entry.filePath());
            if (!in.open(QIODevice::ReadOnly))
                return {Tr::tr("无法读取 %1：%2").arg(entry.filePath(), in.errorString()), {}};
            // Each step on `files` returns an empty text on success; the first other text ends the
            // whole fetch. An empty file skips the loop but still passes through begin and end.
            QString why = files.begin(entry.fileName());
            while (why.isEmpty() && !in.atEnd() && !stopped) {
                why = files.append(in.read(copy_piece));
                report(files.progress());
            }
            // A failed read returns empty bytes, which look like the end of the file, so the error
            // has to be asked for before the file is finished.
            if (why.isEmpty() && in.error() != QFileDevice::NoError)
                return {Tr::tr("无法读取 %1：%2").arg(entry.filePath(), in.errorString()), {}};
            if (why.isEmpty())
                why = files.end();
            if (!why.isEmpty())
                return {why, {}};
        }
        return {{}, files.names()};
    };
    return std::make_unique<BackgroundFetch>(std::move(work), std::move(progress), std::move(done));
}

void LocalJobHost::remove(const QString &job_folder, std::function<void(const QString &)> done)
{
    const QString folder = absolute(job_folder);
    // removeRecursively also returns true for a folder that is already gone, so removing twice is
    // no error.
    const QString error
        = QDir(folder).removeRecursively() ? QString() : Tr::tr("无法删除 %1").arg(folder);
    QTimer::singleShot(0, this, [done, error] { done(error); });
}

QString LocalJobHost::where(const QString &job_folder) const
{
    return absolute(job_folder);
}
