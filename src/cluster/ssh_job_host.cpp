/*
 * Carries out the job host's operations by running ssh with a POSIX sh script on its standard
 * input. The short operations go through run, which starts ssh, classifies ssh's own failure and
 * passes both to a callback; that callback checks the failure first, then the script's exit
 * status, and only then relies on the answer. Answers are cut into sections by the token drawn at
 * construction, so a script and the reader of its answer must use the same one. A fetch can be
 * large, so it streams through stream_from_ssh in background work that holds copies of what it
 * needs.
 */
#include "cluster/ssh_job_host.h"

#include "cluster/array_scripts.h"
#include "cluster/fetch_stream_reader.h"
#include "cluster/job_folder.h"
#include "cluster/slurm_answers.h"
#include "tools/captured_process.h"
#include "tools/tr.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// A remote command that itself ends with 255 looks the same as a failed connection, so the
// scripts' own statuses must keep clear of this value.
constexpr int ssh_failed_status = 255;

QString make_control_folder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = base + u"/velquin-ssh"_s;
    // The sockets let anyone who can reach them use the connection: the folder is private.
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// The folder is made once, at the first call. Both run and the background fetch come here, and C++
// guarantees that a local static is initialised once even when threads arrive together.
const QString &control_folder()
{
    static const QString folder = make_control_folder();
    return folder;
}

// Two 64-bit draws from the system's generator make it practically impossible for start-up output
// to contain the same line by chance. The hex digits are not padded, so the token's length can
// vary.
QByteArray random_token()
{
    return "velquin-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16)
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

// ssh ends its own lines with CR LF, which a text view shows as two line breaks.
QString ssh_text(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes).replace(u"\r\n"_s, u"\n"_s).trimmed();
}

QString login_command_failure(const CapturedRun &run)
{
    return Tr::tr("登录节点上的命令失败（退出码 %1）：\n%2")
        .arg(run.exit_code)
        .arg(ssh_text(run.error_output));
}

// Why a script that enters the job folder failed; empty when it did not.
QString folder_script_failure(const SshFailure &ssh, const CapturedRun &run, const QString &where)
{
    // ssh's failure comes first because without a working connection the exit status says nothing
    // about the script. The missing folder comes before the general case, since it has a status
    // and a text of its own.
    if (!ssh.text.isEmpty())
        return ssh.text;
    if (run.exit_code == folder_missing_status)
        return folder_missing_text(where);
    if (run.exit_code != 0)
        return login_command_failure(run);
    return {};
}

// Runs ssh on this thread, handing its output to `take` piece by piece as it comes, until ssh
// ends, `take` refuses a piece, or `stopped` is set; ssh is killed in the last two cases. The
// run's standard output stays empty.
CapturedRun stream_from_ssh(const QStringList &arguments, const QByteArray &script,
    const std::atomic_bool &stopped, const std::function<bool(QByteArrayView)> &take)
{
    constexpr int wait_ms = 50;
    constexpr qint64 piece = 1 << 20;
    CapturedRun run;
    QProcess ssh;
    ssh.start(u"ssh"_s, arguments);
    if (!ssh.waitForStarted()) {
        run.start_error = ssh.errorString();
        return run;
    }
    ssh.write(script);
    // Closing the channel gives the remote sh the end of its input; without it, sh -s would go on
    // waiting for more commands.
    ssh.closeWriteChannel();
    bool taking = true;
    while (!stopped) {
        // Buffered output is read before the process state is looked at, so what ssh wrote just
        // before it ended is still handed over.
        if (ssh.bytesAvailable() > 0) {
            const QByteArray bytes = ssh.read(piece);
            // After a refusal the loop goes on to drain and drop the remaining output until ssh
            // has ended, but take is not called again.
            if (taking && !take(bytes)) {
                taking = false;
                ssh.kill();
            }
            continue;
        }
        if (ssh.state() == QProcess::NotRunning)
            break;
        // The short waits bound how long a stop request goes unnoticed: at most about two waits of
        // 50 ms when ssh is silent.
        if (!ssh.waitForReadyRead(wait_ms))
            ssh.waitForFinished(wait_ms);
    }
    if (stopped) {
        ssh.kill();
        ssh.waitForFinished();
        return run;
    }
    // An ssh killed after a refused piece gives -1, not 255, so ssh_failure does not report it as
    // a lost connection and the reader's own reason can come through.
    run.exit_code = ssh.exitStatus() == QProcess::NormalExit ? ssh.exitCode() : -1;
    run.crashed = ssh.exitStatus() != QProcess::NormalExit;
    run.error_output = ssh.readAllStandardError();
    return run;
}

} // namespace

QStringList ssh_arguments(const ClusterProfile &profile, const QString &control_folder)
{
    // BatchMode makes ssh fail instead of asking for a password, which nobody here could type. A
    // connection attempt is given 20 seconds, and a server that leaves three checks 15 seconds
    // apart unanswered is given up after about 45 seconds.
    QStringList arguments{u"-o"_s, u"BatchMode=yes"_s, u"-o"_s, u"ConnectTimeout=20"_s, u"-o"_s,
        u"ServerAliveInterval=15"_s, u"-o"_s, u"ServerAliveCountMax=3"_s};
#ifndef Q_OS_WIN
    // Windows' ssh has no connection sharing.
    if (!control_folder.isEmpty())
        arguments << u"-o"_s << u"ControlMaster=auto"_s << u"-o"_s
                  << u"ControlPath="_s + control_folder + u"/%C"_s << u"-o"_s
                  << u"ControlPersist=60"_s;
#else
    Q_UNUSED(control_folder);
#endif
    // Without a positive port the option is left out, and ssh's own configuration decides.
    if (profile.port > 0)
        arguments << u"-p"_s << QString::number(profile.port);
    // After "--" a login that begins with "-" cannot pass for an option.
    return arguments << u"--"_s << profile.login.trimmed() << u"sh"_s << u"-s"_s;
}

// An empty text means that ssh itself did its work, and the script's exit status is then the one
// to judge. A refused key or host key is told apart by ssh's message; what remains of status 255
// is marked unreachable, the one case here that sets this flag.
SshFailure ssh_failure(const QString &login, const CapturedRun &run)
{
    if (!run.start_error.isEmpty())
        return {Tr::tr("无法启动 ssh：%1").arg(run.start_error)};
    if (run.exit_code != ssh_failed_status)
        return {};
    const QString why = ssh_text(run.error_output);
    if (why.contains(u"Permission denied"_s))
        return {Tr::tr("登录节点 %1 拒绝了登录（密钥未被接受）：\n%2").arg(login, why)};
    if (why.contains(u"Host key verification failed"_s))
        return {Tr::tr("登录节点 %1 的主机密钥未通过检查：\n%2").arg(login, why)};
    return {Tr::tr("无法连接登录节点 %1：\n%2").arg(login, why), true};
}

SshJobHost::SshJobHost(ClusterProfile profile, QObject *parent)
    : JobHost(parent)
    , m_profile(std::move(profile))
    , m_token(random_token())
{ }

// The callback gets both views of the run: ssh's failure, empty if there was none, and the raw run
// with the script's status and output.
void SshJobHost::run(const QByteArray &script,
    std::function<void(const SshFailure &ssh, const CapturedRun &run)> done)
{
    run_captured(this, u"ssh"_s, ssh_arguments(m_profile, control_folder()), script, {},
        [this, done](const CapturedRun &run) { done(ssh_failure(m_profile.login, run), run); });
}

void SshJobHost::submit(const QString &job_folder, const QList<JobFile> &files,
    const QStringList &sbatch_arguments, std::function<void(const Submitted &)> done)
{
    run(submit_script(job_folder, files, sbatch_arguments, m_token),
        [this, job_folder, done](const SshFailure &ssh, const CapturedRun &run) {
            const QMap<QString, QByteArray> sections
                = answer_sections(run.standard_output, m_token);
            // Once sbatch has been asked, only its own refusal or its id is a sure answer.
            const bool asked = sections.contains(u"sbatch"_s);
            // If the connection breaks after the section line has come back, Slurm may or may not
            // have taken the job, so the flag travels with the error. A break with no such line in
            // the answer gives false.
            if (!ssh.text.isEmpty())
                return done({{}, ssh.text, asked});
            const QString why = ssh_text(run.error_output);
            if (run.exit_code == folder_not_made_status)
                return done({{}, folder_not_made_text(where(job_folder), why), false});
            // A refusal is certain even though the section has begun, so the flag is false here,
            // unlike the unexplained statuses below.
            if (run.exit_code == sbatch_refused_status)
                return done({{}, sbatch_refused_text(why), false});
            if (run.exit_code != 0)
                return done({{}, login_command_failure(run), asked});
            const QByteArray answer = sections.value(u"sbatch"_s);
            const std::optional<QString> id = parse_sbatch_job_id(answer);
            // Status 0 alone does not count as a submission: without a readable id, the answer is
            // turned into an error text.
            done(id ? Submitted{*id, {}, false} : Submitted{{}, no_job_id_text(answer), false});
        });
}

void SshJobHost::look(const QString &job_folder, const QString &job_id, qint64 offset,
    std::function<void(const Look &)> done)
{
    run(poll_script(job_folder, job_id, offset, m_token),
        [this, job_folder, done](const SshFailure &ssh, const CapturedRun &run) {
            Look look;
            look.unreachable = ssh.unreachable;
            look.error = folder_script_failure(ssh, run, where(job_folder));
            if (look.error.isEmpty()) {
                const QMap<QString, QByteArray> sections
                    = answer_sections(run.standard_output, m_token);
                // Sections are filled only when there is no error, and a section absent from the
                // answer reads as empty bytes. The Slurm texts are passed on unparsed.
                look.squeue = sections.value(u"state"_s);
                look.scontrol = sections.value(u"job"_s);
                look.exit_record = sections.value(u"exit"_s);
                look.output = sections.value(u"output"_s);
            }
            done(look);
        });
}

void SshJobHost::read_config(std::function<void(const Config &)> done)
{
    run(config_script(m_token), [this, done](const SshFailure &ssh, const CapturedRun &run) {
        Config config;
        config.unreachable = ssh.unreachable;
        // No job folder is involved here, so a status other than 0 is reported as a plain command
        // failure.
        config.error = !ssh.text.isEmpty() ? ssh.text
            : run.exit_code != 0           ? login_command_failure(run)
                                           : QString();
        if (config.error.isEmpty())
            config.text = answer_sections(run.standard_output, m_token).value(u"config"_s);
        done(config);
    });
}

void SshJobHost::look_array(
    const QString &job_folder, const QString &array_id, std::function<void(const ArrayLook &)> done)
{
    run(array_poll_script(job_folder, array_id, m_token),
        [this, job_folder, done](const SshFailure &ssh, const CapturedRun &run) {
            ArrayLook look;
            look.unreachable = ssh.unreachable;
            look.error = folder_script_failure(ssh, run, where(job_folder));
            if (look.error.isEmpty()) {
                const QMap<QString, QByteArray> sections
                    = answer_sections(run.standard_output, m_token);
                look.tasks = sections.value(u"tasks"_s);
                look.started = started_folders(sections.value(u"started"_s));
            }
            done(look);
        });
}

void SshJobHost::read_molecules(const QString &job_folder, const QStringList &folders,
    std::function<void(const MoleculeRecords &)> done)
{
    run(molecule_records_script(job_folder, folders, m_token),
        [this, job_folder, folders, done](const SshFailure &ssh, const CapturedRun &run) {
            MoleculeRecords records;
            records.unreachable = ssh.unreachable;
            records.error = folder_script_failure(ssh, run, where(job_folder));
            const QMap<QString, QByteArray> sections
                = answer_sections(run.standard_output, m_token);
            // One entry is added to both lists for each requested folder, in the order of the
            // request, so index i belongs to folders[i]. This holds after a failure too, when a
            // missing section adds an empty entry; callers must look at the error before they read
            // meaning into one.
            for (const QString &folder : folders) {
                records.exit_records << sections.value(u"exit "_s + folder);
                records.outputs << sections.value(u"output "_s + folder);
            }
            done(records);
        });
}

void SshJobHost::find(
    const QString &job_folder, const QString &job_name, std::function<void(const Found &)> done)
{
    run(find_script(job_folder, job_name, m_token),
        [this, done](const SshFailure &ssh, const CapturedRun &run) {
            if (!ssh.text.isEmpty())
                return done({{}, ssh.text, false});
            // A missing job folder is a result here, not an error: the error text stays empty and
            // the last value is true.
            if (run.exit_code == folder_missing_status)
                return done({{}, {}, true});
            if (run.exit_code != 0)
                return done({{}, login_command_failure(run), false});
            const QMap<QString, QByteArray> sections
                = answer_sections(run.standard_output, m_token);
            const QString folder = QString::fromUtf8(sections.value(u"folder"_s)).trimmed();
            // The folder is compared in the form the login node reported, not as job_folder was
            // passed in, since a symbolic link could make the two differ. When no job matches,
            // both the id and the error are empty.
            done({parse_job_in_folder(sections.value(u"queue"_s), folder).value_or(QString()), {},
                false});
        });
}

void SshJobHost::cancel(const QString &job_id, std::function<void(const QString &)> done)
{
    // The script prints no sections to read, so the exit status alone decides; an empty text
    // passed to done means success.
    run(cancel_script(job_id), [this, done](const SshFailure &ssh, const CapturedRun &run) {
        if (!ssh.text.isEmpty())
            return done(ssh.text);
        done(run.exit_code == 0 ? QString() : login_command_failure(run));
    });
}

std::unique_ptr<BackgroundFetch> SshJobHost::fetch(const QString &job_folder,
    const QStringList &skipped, const QString &staging, const QString &shown_folder,
    BackgroundFetch::Progress progress, std::function<void(const FetchAnswer &)> done)
{
    const QByteArray script = fetch_script(job_folder, skipped, m_token);
    // The work runs away from this object's thread, so it captures copies of the profile, the
    // token and the readable folder name instead of this.
    auto work = [profile = m_profile, script, token = m_token, staging, shown_folder,
                    where = where(job_folder)](const std::atomic_bool &stopped,
                    const BackgroundFetch::Progress &report) -> FetchAnswer {
        StagedFiles files(staging, shown_folder);
        FetchStreamReader reader(token, files);
        const CapturedRun run = stream_from_ssh(
            ssh_arguments(profile, control_folder()), script, stopped, [&](QByteArrayView bytes) {
                // A false from the reader makes stream_from_ssh kill ssh. Progress is reported
                // after each piece, including a refused one.
                const bool whole = reader.feed(bytes);
                report(files.progress());
                return whole;
            });
        const SshFailure ssh = ssh_failure(profile.login, run);
        if (!ssh.text.isEmpty())
            return {ssh.text, {}};
        if (run.exit_code == folder_missing_status)
            return {folder_missing_text(where), {}};
        // A file that could not be written here ends the stream early: its reason comes first.
        if (!reader.error().isEmpty())
            return {reader.error(), {}};
        if (run.exit_code != 0)
            return {login_command_failure(run), {}};
        // A clean exit status is not enough: the reader must also accept the end of the stream
        // before the names are returned. Any failure above returns no names, so nothing staged is
        // offered for moving into place.
        if (!reader.finish())
            return {reader.error(), {}};
        return {{}, files.names()};
    };
    return std::make_unique<BackgroundFetch>(std::move(work), std::move(progress), std::move(done));
}

void SshJobHost::remove(const QString &job_folder, std::function<void(const QString &)> done)
{
    run(remove_script(job_folder), [this, done](const SshFailure &ssh, const CapturedRun &run) {
        done(!ssh.text.isEmpty()     ? ssh.text
                : run.exit_code == 0 ? QString()
                                     : login_command_failure(run));
    });
}

// Gives the folder as the user would write it for scp, the login and the path joined by a colon,
// for use in error texts.
QString SshJobHost::where(const QString &job_folder) const
{
    return m_profile.login.trimmed() + u':' + job_folder;
}
