#include "cluster/cluster_run.h"

#include "calc/run_verdict.h"
#include "cluster/followed_job_store.h"
#include "cluster/job_end.h"
#include "cluster/job_folder.h"
#include "cluster/job_host.h"
#include "cluster/result_fetch.h"
#include "cluster/slurm_answers.h"
#include "tools/tr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

// The files the command reads besides the XYZ file: those named after "--input".
QStringList input_files(const QStringList &command)
{
    QStringList names;
    for (qsizetype i = 2; i + 1 < command.size(); ++i) {
        if (command[i] == u"--input"_s)
            names << command[i + 1];
    }
    return names;
}

} // namespace

ClusterRun::ClusterRun(ClusterProfile profile, QStringList command, QString xyz_file,
    FollowedJobStore &followed, LoginRetries retries, QObject *parent)
    : CalculationRun(parent)
    , m_followed(followed)
    , m_command(std::move(command))
    , m_xyz_file(std::move(xyz_file))
    , m_retries(std::move(retries))
{
    m_job.profile = std::move(profile);
    m_job.input_folder = QFileInfo(m_xyz_file).absolutePath();
    m_job.uploaded = QStringList{QFileInfo(m_xyz_file).fileName()} + input_files(m_command);
    QString parent_folder = remote_folder_path(m_job.profile);
    if (!parent_folder.isEmpty() && !parent_folder.endsWith(u'/'))
        parent_folder += u'/';
    m_job.job_folder = parent_folder
        + job_folder_name(QDateTime::currentDateTime(), QRandomGenerator::system()->generate());
    m_host = make_job_host(m_job.profile, this);
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &ClusterRun::look);
}

ClusterRun::ClusterRun(
    FollowedJob job, FollowedJobStore &followed, LoginRetries retries, QObject *parent)
    : CalculationRun(parent)
    , m_job(std::move(job))
    , m_followed(followed)
    , m_retries(std::move(retries))
{
    m_host = make_job_host(m_job.profile, this);
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &ClusterRun::look);
}

ClusterRun::~ClusterRun() = default;

void ClusterRun::start()
{
    std::error_code error;
    std::filesystem::current_path(
        std::filesystem::path(m_job.input_folder.toStdU16String()), error);
    if (error) {
        const QString description = QString::fromLocal8Bit(error.message());
        QTimer::singleShot(0, this, [this, description] { fail(description); });
        return;
    }
    if (m_command.isEmpty() && m_job.job_id.isEmpty()) {
        QTimer::singleShot(0, this, [this] {
            fail(Tr::tr("提交作业时没有收到作业号：下次启动时会按作业名在 Slurm 里查找这个作业。"));
        });
        return;
    }
    if (m_command.isEmpty()) {
        m_phase = Phase::Following;
        emit notice(Tr::tr("继续跟踪作业 %1（%2）\n").arg(m_job.job_id, where()));
        look();
        return;
    }
    submit();
}

bool ClusterRun::child_running() const
{
    return m_phase == Phase::Submitting || m_phase == Phase::Following
        || m_phase == Phase::Fetching;
}

void ClusterRun::stop()
{
    // Kept before scancel is asked: a window closed before it has answered leaves the cancel to
    // the next start.
    if (!m_job.stop_requested) {
        m_job.stop_requested = true;
        m_followed.request_stop(m_job.job_folder);
    }
    if (m_phase == Phase::Following)
        cancel();
    if (m_phase == Phase::Fetching)
        stop_fetch();
}

void ClusterRun::submit()
{
    m_phase = Phase::Submitting;
    const QString problem = profile_problem(m_job.profile);
    if (!problem.isEmpty()) {
        QTimer::singleShot(0, this, [this, problem] { fail(problem); });
        return;
    }
    QList<JobFile> files;
    for (const QString &name : std::as_const(m_job.uploaded)) {
        QFile file(QDir(m_job.input_folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            const QString why = file.fileName() + u": "_s + file.errorString();
            QTimer::singleShot(0, this, [this, why] { fail(why); });
            return;
        }
        files.append({name, file.readAll()});
    }
    QStringList arguments = m_command;
    arguments[1] = job_argument_for_file(m_job.uploaded.constFirst());
    files.append({QString::fromLatin1(job_script_file),
        job_script({m_job.job_folder, m_job.profile.setup_lines, arguments})});
    const QStringList options
        = QStringList{u"--job-name="_s + job_name(m_job.uploaded.constFirst()),
              u"--output="_s + QString::fromLatin1(job_slurm_file)}
        + sbatch_options(m_job.profile);
    // Followed before sbatch is asked: a window closed before it answers leaves the job to be
    // looked for at the next start, by its name and folder.
    m_followed.add(m_job);
    m_host->submit(m_job.job_folder, files, options, [this](const JobHost::Submitted &answer) {
        if (answer.error.isEmpty())
            return take_job_id(answer.job_id);
        if (answer.maybe_taken)
            emit notice(Tr::tr("作业可能已经提交，已保留在跟踪列表中，下次启动时按作业名查找\n"));
        else
            m_followed.remove(m_job.job_folder);
        fail(answer.error);
    });
}

void ClusterRun::take_job_id(const QString &job_id)
{
    m_job.job_id = job_id;
    m_phase = Phase::Following;
    m_followed.add(m_job);
    emit notice(Tr::tr("已提交作业 %1，作业文件夹 %2\n").arg(job_id, where()));
    emit job_step(JobStep::Submitted);
    if (m_job.stop_requested)
        cancel();
    look();
}

void ClusterRun::look()
{
    m_host->look(m_job.job_folder, m_job.job_id, m_offset,
        [this](const JobHost::Look &answer) { take_look(answer); });
}

void ClusterRun::take_look(const JobHost::Look &look)
{
    if (!look.error.isEmpty())
        return lost_sight(look);
    if (m_retries.waiting()) {
        m_retries.answered();
        emit notice(Tr::tr("已重新连接登录节点\n"));
    }
    const std::optional<JobRecord> record = parse_scontrol_job(look.scontrol);
    if (record && began_again(record->restarts))
        return m_poll.start(poll_interval_ms);
    m_offset += look.output.size();
    const QueueAnswer queue = parse_squeue_state(look.squeue);
    const bool live = queue.kind == QueueAnswer::Kind::Listed && !is_final_job_state(queue.state);
    // Taken up after a stop whose window closed before the cancel was sent.
    if (live && m_job.stop_requested)
        cancel();
    // Slurm's state was read before the output, so a change of state goes before the lines.
    // A job being cancelled is no longer news until its end: an answer read before the cancel
    // would otherwise say it waits after the pane said it was cancelled.
    if (live && m_cancel != Cancel::Sent && m_cancel != Cancel::Done)
        show_live_state(queue);
    show_lines(m_decoder.take_lines(look.output));

    if (queue.kind == QueueAnswer::Kind::Error) {
        // Slurm's controller may be restarting: say so once and keep looking.
        if (queue.text != m_shown_query_error)
            emit notice(Tr::tr("查询作业 %1 的状态失败：%2\n").arg(m_job.job_id, queue.text));
        m_shown_query_error = queue.text;
        m_poll.start(poll_interval_ms);
        return;
    }
    m_shown_query_error.clear();
    if (live) {
        m_poll.start(poll_interval_ms);
        return;
    }

    // The job has ended, and the output read after its state is complete.
    show_lines(m_decoder.finish());
    const std::optional<int> exit_code = parse_exit_record(look.exit_record);
    const QString state = queue.kind == QueueAnswer::Kind::Listed ? queue.state : QString();
    if (state.isEmpty())
        emit notice(Tr::tr("Slurm 已不再记录作业 %1\n").arg(m_job.job_id));
    else if (state != u"COMPLETED"_s) {
        QString why = scheduler_state_words(state);
        const QString reason = record ? record->reason : queue.reason;
        if (!reason.isEmpty())
            why += (why.isEmpty() ? QString() : Tr::tr("，")) + reason;
        emit notice(
            Tr::tr("作业 %1 结束：%2%3\n")
                .arg(m_job.job_id, state, why.isEmpty() ? QString() : Tr::tr("（%1）").arg(why)));
    }
    fetch(job_end(exit_code, state));
}

RunEnd ClusterRun::job_end(std::optional<int> exit_code, const QString &state) const
{
    return cluster_job_end(
        {m_job.job_id, exit_code, state, m_saw_normal_end, m_job.stop_requested});
}

void ClusterRun::show_lines(const QString &text)
{
    if (text.isEmpty())
        return;
    m_saw_normal_end = m_saw_normal_end || says_normal_end(text);
    emit lines(text);
}

bool ClusterRun::began_again(int restarts)
{
    const bool again = m_restarts && restarts > *m_restarts;
    m_restarts = restarts;
    if (!again)
        return false;
    // The job script began its output file anew: what this look read lies at the old run's
    // offset in the new run's output, so the output is read again from its first byte.
    m_offset = 0;
    m_decoder = {};
    m_saw_normal_end = false;
    emit notice(Tr::tr("作业已重新排队，xtb 从头开始\n"));
    return true;
}

void ClusterRun::show_live_state(const QueueAnswer &queue)
{
    // A held job stays pending while who holds it changes: each change of the reason is told.
    const QString reason = queue.reason.isEmpty()
        ? QString()
        : Tr::tr("（%1）").arg(live_reason_words(queue.reason));
    const QString shown = live_state_words(queue.state) + reason;
    if (shown == m_shown_state)
        return;
    m_shown_state = shown;
    emit notice(Tr::tr("作业 %1 %2\n").arg(m_job.job_id, shown));
    if (const std::optional<JobStep> step = live_job_step(queue.state))
        emit job_step(*step);
}

void ClusterRun::cancel()
{
    if (m_cancel != Cancel::NotSent)
        return;
    m_cancel = Cancel::Sent;
    m_host->cancel(m_job.job_id, [this](const QString &error) {
        m_cancel = error.isEmpty() ? Cancel::Done : Cancel::Failed;
        if (error.isEmpty())
            emit notice(Tr::tr("已取消作业 %1（scancel）\n").arg(m_job.job_id));
        else
            emit notice(Tr::tr("ERROR: 取消作业 %1 失败：%2\n").arg(m_job.job_id, error));
    });
}

void ClusterRun::lost_sight(const JobHost::Look &look)
{
    // The cancel's own answer tells the user first whether the job was cancelled.
    if (m_cancel == Cancel::Sent) {
        m_poll.start(poll_interval_ms);
        return;
    }
    // The job was never seen to end: it stays followed, to be fetched or cancelled later.
    if (m_cancel == Cancel::Failed) {
        emit notice(Tr::tr("作业仍在集群上运行，已保留在跟踪列表中\n"));
        return finish({RunEnd::Kind::OutOfReach, -1, m_job.stop_requested, look.error, {}});
    }
    if (!look.unreachable)
        return fail(look.error);
    // A login node restarting, or a network gone for a moment: the job runs on meanwhile.
    if (const std::optional<std::chrono::seconds> pause = m_retries.next()) {
        emit notice(Tr::tr("无法连接登录节点，%1 秒后重试…\n").arg(pause->count()));
        m_poll.start(*pause);
        return;
    }
    finish({RunEnd::Kind::OutOfReach, -1, m_job.stop_requested, look.error, {}});
}

void ClusterRun::fetch(const RunEnd &end)
{
    m_phase = Phase::Fetching;
    m_fetch = new ResultFetch(*m_host, m_job, this);
    connect(m_fetch, &ResultFetch::progress, this, &ClusterRun::fetch_progress);
    connect(m_fetch, &ResultFetch::notice, this, &ClusterRun::notice);
    connect(m_fetch, &ResultFetch::done, this,
        [this, end](const QString &error) { fetched(error, end); });
    m_fetch->start();
}

void ClusterRun::fetched(const QString &error, const RunEnd &end)
{
    // The fetch is still inside its own signal.
    std::exchange(m_fetch, nullptr)->deleteLater();
    if (!error.isEmpty())
        return fail(Tr::tr("取回结果失败：%1\n作业文件夹保留在 %2").arg(error, where()));
    emit job_step(JobStep::Fetched);
    m_followed.remove(m_job.job_folder);
    if (!is_job_folder_name(QFileInfo(m_job.job_folder).fileName()))
        return finish(end);
    m_host->remove(m_job.job_folder, [this, end](const QString &error) {
        if (!error.isEmpty())
            emit notice(Tr::tr("ERROR: 无法删除作业文件夹 %1：%2\n").arg(where(), error));
        finish(end);
    });
}

void ClusterRun::stop_fetch()
{
    // Nothing of the fetch stays here; the job's folder on the cluster holds all of it.
    delete std::exchange(m_fetch, nullptr);
    emit notice(Tr::tr("已停止取回结果；作业 %1 的文件夹保留在 %2，仍在跟踪列表中\n")
                    .arg(m_job.job_id, where()));
    fail(Tr::tr("取回结果已停止，作业文件夹保留在 %1").arg(where()));
}

void ClusterRun::finish(const RunEnd &end)
{
    if (m_phase == Phase::Ended)
        return;
    m_phase = Phase::Ended;
    m_poll.stop();
    emit ended(end);
}

void ClusterRun::fail(const QString &description)
{
    finish({RunEnd::Kind::Failed, -1, m_job.stop_requested, description, {}});
}

QString ClusterRun::where() const
{
    return m_host->where(m_job.job_folder);
}
