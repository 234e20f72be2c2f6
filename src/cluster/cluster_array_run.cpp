/*
 * Runs a batch of molecules as one Slurm job array, or takes up an array submitted earlier. A new
 * run reads the cluster's configuration, packs the molecules into tasks and submits them; from
 * then on both kinds follow the same path. Each look at the queue moves ended tasks into
 * m_waiting_tasks, and collect_next() brings them back one at a time while polling goes on.
 * Answers come through callbacks, and m_phase tells how far the run has got. When the last
 * molecule is home the job folder is removed; a failure leaves it in place.
 */
#include "cluster/cluster_array_run.h"

#include "calc/run_verdict.h"
#include "cluster/job_folder.h"
#include "cluster/slurm_answers.h"
#include "tools/tr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

ClusterArrayRun::ClusterArrayRun(
    ClusterProfile profile, QList<ArrayMolecule> molecules, LoginRetries retries, QObject *parent)
    : QObject(parent)
    , m_profile(std::move(profile))
    , m_molecules(std::move(molecules))
    , m_retries(std::move(retries))
{
    QString parent_folder = remote_folder_path(m_profile);
    // An empty parent stays empty, because adding a slash would turn the relative path into one at
    // the file system's root.
    if (!parent_folder.isEmpty() && !parent_folder.endsWith(u'/'))
        parent_folder += u'/';
    m_job.job_folder = parent_folder
        + job_folder_name(QDateTime::currentDateTime(), QRandomGenerator::system()->generate());
    m_host = make_job_host(m_profile, this);
    // Handlers of the answers arm the timer again, so the pause counts from an answer and not from
    // the question.
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &ClusterArrayRun::look);
}

// The array already has its id and packing, so the run begins in Following. The molecules must be
// in the order they were submitted in, since tasks refer to them by index; `ended` names those
// already brought back.
ClusterArrayRun::ClusterArrayRun(ClusterProfile profile, QList<ArrayMolecule> molecules,
    ArrayJob job, const QList<int> &ended, LoginRetries retries, QObject *parent)
    : QObject(parent)
    , m_profile(std::move(profile))
    , m_molecules(std::move(molecules))
    , m_job(std::move(job))
    , m_phase(Phase::Following)
    , m_retries(std::move(retries))
    , m_ended(ended.cbegin(), ended.cend())
{
    m_host = make_job_host(m_profile, this);
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &ClusterArrayRun::look);
}

ClusterArrayRun::~ClusterArrayRun() = default;

void ClusterArrayRun::start()
{
    if (m_phase == Phase::Following) {
        emit notice(Tr::tr("继续跟踪作业数组 %1（%2）\n").arg(m_job.array_id, where()));
        return look();
    }
    QString problem = profile_problem(m_profile);
    if (m_molecules.isEmpty())
        problem = Tr::tr("没有要计算的分子。");
    // Reported from the event loop, so ended() arrives after start() has returned; with `this` as
    // context the call is dropped if the run is destroyed first.
    if (!problem.isEmpty()) {
        QTimer::singleShot(0, this, [this, problem] { finish(problem); });
        return;
    }
    m_phase = Phase::Configuring;
    // The cluster's largest array decides how the molecules share tasks.
    m_host->read_config([this](const JobHost::Config &config) { take_config(config); });
}

void ClusterArrayRun::stop()
{
    if (m_phase == Phase::Ended || m_stop_requested)
        return;
    // Before the array has an id there is nothing to cancel. The flag is then picked up by
    // take_config(), which submits nothing, or by take_array_id(), which cancels at once.
    m_stop_requested = true;
    if (m_phase == Phase::Following)
        cancel();
}

void ClusterArrayRun::take_config(const JobHost::Config &config)
{
    // Comes before the error check, so a stopped run ends as stopped even when the configuration
    // could not be read.
    if (m_stop_requested)
        return end_all_stopped();
    if (!config.error.isEmpty())
        return finish(Tr::tr("无法读取 Slurm 的配置：%1").arg(config.error));
    const std::optional<int> max_array_size = parse_max_array_size(config.text);
    if (!max_array_size)
        return finish(Tr::tr("Slurm 的配置（scontrol show config）里没有 MaxArraySize。"));
    // pack_molecules() divides by this value, so zero must not get through.
    if (*max_array_size < 1)
        return finish(Tr::tr("这个集群不接受作业数组（MaxArraySize = 0）。"));
    submit(*max_array_size);
}

void ClusterArrayRun::submit(int max_array_size)
{
    m_phase = Phase::Submitting;
    m_job.packing = pack_molecules(int(m_molecules.size()), max_array_size);
    QList<JobFile> files;
    // All files are read into memory before anything is sent, so an unreadable one ends the run
    // with nothing submitted.
    for (qsizetype index = 0; index < m_molecules.size(); ++index) {
        const ArrayMolecule &molecule = m_molecules[index];
        const QString folder = array_molecule_folder(int(index));
        for (const QString &name : molecule.uploaded) {
            QFile file(QDir(molecule.local_folder).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                return finish(file.fileName() + u": "_s + file.errorString());
            files.append({folder + u'/' + name, file.readAll()});
        }
        // Argument 1 is the path of the XYZ file on this computer; it is replaced by one made from
        // the uploaded name, as the script works in the molecule's folder on the cluster. This
        // needs a command of at least two entries and a non-empty `uploaded`.
        QStringList arguments = molecule.command;
        arguments[1] = job_argument_for_file(molecule.uploaded.constFirst());
        files.append({folder + u'/' + QString::fromLatin1(job_script_file),
            job_script({m_job.job_folder + u'/' + folder, m_profile.setup_lines, arguments})});
    }
    // The array's own script lies at the top of the job folder, above the molecule folders with
    // their scripts. It must be built from the same packing as the --array option, or tasks and
    // molecules would not match.
    files.append(
        {QString::fromLatin1(job_script_file), array_job_script(m_job.job_folder, m_job.packing)});
    const QStringList options = QStringList{u"--job-name=velquin-batch"_s,
                                    u"--output="_s + QString::fromLatin1(array_slurm_file),
                                    array_option(m_job.packing, m_profile.array_task_limit)}
        + sbatch_options(m_profile);
    m_host->submit(m_job.job_folder, files, options, [this](const JobHost::Submitted &answer) {
        if (!answer.error.isEmpty()) {
            if (answer.maybe_taken)
                emit notice(Tr::tr("作业数组可能已经提交，作业文件夹保留在 %1\n").arg(where()));
            return finish(answer.error);
        }
        take_array_id(answer.job_id);
    });
}

void ClusterArrayRun::take_array_id(const QString &array_id)
{
    m_job.array_id = array_id;
    m_phase = Phase::Following;
    // Sent as soon as the id is known, before any cancel or look, so that the receiver has what it
    // needs to take the array up again.
    emit submitted(m_job);
    emit notice(
        Tr::tr("已提交作业数组 %1：%2 个分子，%3 个任务，每个任务至多 %4 个分子；作业文件夹 %5\n")
            .arg(array_id)
            .arg(m_molecules.size())
            .arg(m_job.packing.tasks())
            .arg(m_job.packing.molecules_per_task)
            .arg(where()));
    // A stop that arrived during the submission could not cancel then, so it is made good here.
    if (m_stop_requested)
        cancel();
    look();
}

void ClusterArrayRun::look()
{
    m_host->look_array(m_job.job_folder, m_job.array_id,
        [this](const JobHost::ArrayLook &answer) { take_look(answer); });
}

void ClusterArrayRun::take_look(const JobHost::ArrayLook &look)
{
    if (!look.error.isEmpty())
        return lost_sight(look);
    if (m_retries.waiting()) {
        m_retries.answered();
        emit notice(Tr::tr("已重新连接登录节点\n"));
    }
    // Done before ended tasks are handled, so a molecule that started and finished between two
    // looks is still announced as running before its end.
    show_started(look.started);
    const ArrayQueueAnswer queue = parse_array_tasks(look.tasks);
    if (queue.kind == QueueAnswer::Kind::Error) {
        // Slurm's controller may be restarting: say so once and keep looking.
        if (queue.text != m_shown_query_error)
            emit notice(Tr::tr("查询作业数组 %1 的状态失败：%2\n").arg(m_job.array_id, queue.text));
        // Kept so that the same error on the next look stays quiet; a good answer clears it, and a
        // later failure is shown again.
        m_shown_query_error = queue.text;
    } else {
        m_shown_query_error.clear();
        for (int task = 0; task < m_job.packing.tasks(); ++task) {
            // A task Slurm no longer lists has ended long ago (or the whole array has).
            const QueueAnswer state = queue.tasks.value(task);
            // Slurm may list a finished task for several looks; m_taken_tasks keeps it from being
            // queued twice.
            if (!m_taken_tasks.contains(task)
                && (state.state.isEmpty() || is_final_job_state(state.state)))
                take_ended_task(task, state.state, state.reason);
        }
    }
    // Once each task is taken there is nothing left to ask Slurm; the remaining collections carry
    // themselves on through collected().
    if (m_taken_tasks.size() < m_job.packing.tasks())
        m_poll.start(poll_interval_ms);
    collect_next();
}

void ClusterArrayRun::show_started(const QStringList &folders)
{
    for (const QString &folder : folders) {
        bool number = false;
        const int index = folder.toInt(&number);
        // Skips folder names that are no index of this batch, and molecules already announced or
        // brought back.
        if (!number || index < 0 || index >= m_molecules.size() || m_ended.contains(index)
            || m_running.contains(index))
            continue;
        m_running.insert(index);
        emit molecule_running(index);
    }
}

void ClusterArrayRun::take_ended_task(int task, const QString &state, const QString &reason)
{
    m_taken_tasks.insert(task);
    const QString id = m_job.array_id + u'_' + QString::number(task);
    if (state.isEmpty())
        emit notice(Tr::tr("Slurm 已不再记录任务 %1\n").arg(id));
    else if (state != u"COMPLETED"_s) {
        QString why = scheduler_state_words(state);
        if (!reason.isEmpty())
            why += (why.isEmpty() ? QString() : Tr::tr("，")) + reason;
        emit notice(Tr::tr("任务 %1 结束：%2%3\n")
                        .arg(id, state, why.isEmpty() ? QString() : Tr::tr("（%1）").arg(why)));
    }
    QList<int> molecules = m_job.packing.molecules_of(task);
    // Matters for an array taken up again: if a task holds 4 to 7 and 4 and 5 are already home,
    // only 6 and 7 are queued. A task with none left is not queued at all.
    molecules.removeIf([this](int index) { return m_ended.contains(index); });
    if (!molecules.isEmpty())
        m_waiting_tasks.append({id, state, molecules});
}

void ClusterArrayRun::lost_sight(const JobHost::ArrayLook &look)
{
    // The cancel's own answer tells the user first whether the array was cancelled.
    if (m_cancel == Cancel::Sent)
        return m_poll.start(poll_interval_ms);
    // Only an unreachable login node is worth waiting for; any other error ends the run.
    if (!look.unreachable)
        return finish(look.error);
    // A login node restarting, or a network gone for a moment: the tasks run on meanwhile.
    if (const std::optional<std::chrono::seconds> pause = m_retries.next()) {
        emit notice(Tr::tr("无法连接登录节点，%1 秒后重试…\n").arg(pause->count()));
        return m_poll.start(*pause);
    }
    finish(
        Tr::tr("%1\n作业数组 %2 的作业文件夹保留在 %3").arg(look.error, m_job.array_id, where()));
}

void ClusterArrayRun::cancel()
{
    // Sent at most once in a run, and not when Slurm has ended every task.
    if (m_cancel != Cancel::NotSent || m_taken_tasks.size() == m_job.packing.tasks())
        return;
    m_cancel = Cancel::Sent;
    m_host->cancel(m_job.array_id, [this](const QString &error) {
        m_cancel = error.isEmpty() ? Cancel::Done : Cancel::Failed;
        if (error.isEmpty())
            emit notice(Tr::tr("已取消作业数组 %1（scancel）\n").arg(m_job.array_id));
        else
            emit notice(Tr::tr("ERROR: 取消作业数组 %1 失败：%2\n").arg(m_job.array_id, error));
    });
}

void ClusterArrayRun::collect_next()
{
    // While the login node is away, the next look that reaches it goes on with the collection.
    if (m_phase == Phase::Ended || m_collect || m_retries.waiting())
        return;
    if (m_waiting_tasks.isEmpty()) {
        // Counts molecules, not tasks, so those brought back before the array was taken up again
        // are included. An empty queue with molecules still missing just waits for the next look.
        if (m_ended.size() == m_molecules.size())
            remove_job_folder();
        return;
    }
    // The stop flag is copied here, so a later stop affects only the collections begun after it.
    m_collect = new ArrayTaskCollect(*m_host, m_job.job_folder, m_waiting_tasks.constFirst(),
        m_molecules, m_stop_requested, this);
    connect(m_collect, &ArrayTaskCollect::notice, this, &ClusterArrayRun::notice);
    connect(m_collect, &ArrayTaskCollect::molecule_ended, this,
        [this](int index, const RunEnd &end, const QString &output) {
            m_ended.insert(index);
            // The collection works on its own copy of the task, so this list can shrink meanwhile.
            // The front entry is still the same task, because new ones are appended at the back.
            m_waiting_tasks.first().molecules.removeOne(index);
            emit molecule_ended(index, end, output);
        });
    connect(m_collect, &ArrayTaskCollect::done, this, &ClusterArrayRun::collected);
    m_collect->start();
}

void ClusterArrayRun::collected(const QString &error, bool unreachable)
{
    // The collection is still inside its own signal.
    std::exchange(m_collect, nullptr)->deleteLater();
    if (!error.isEmpty() && !unreachable)
        return finish(Tr::tr("取回结果失败：%1\n作业数组 %2 的作业文件夹保留在 %3")
                          .arg(error, m_job.array_id, where()));
    // The task stays at the front of the queue. The timer has to be started here because polling
    // may already have ended with the last task.
    if (!error.isEmpty()) {
        // The task waits for the next look that reaches the login node.
        m_poll.start(poll_interval_ms);
        return;
    }
    m_waiting_tasks.removeFirst();
    collect_next();
}

void ClusterArrayRun::end_all_stopped()
{
    emit notice(Tr::tr("已在提交之前停止，没有提交作业数组\n"));
    // Every molecule gets an end of its own, marked as stopped, as if it had been in a cancelled
    // array.
    for (qsizetype index = 0; index < m_molecules.size(); ++index)
        emit molecule_ended(int(index), {RunEnd::Kind::Exited, -1, true, {}, {}}, {});
    finish({});
}

void ClusterArrayRun::remove_job_folder()
{
    // Set before the removal is requested, so a stop() during it does nothing.
    m_phase = Phase::Ended;
    m_poll.stop();
    // Guards the deletion: a job taken up again brings its path from outside, and a folder whose
    // last part does not look like a job folder's name is left alone.
    if (!is_job_folder_name(QFileInfo(m_job.job_folder).fileName()))
        return emit ended({});
    m_host->remove(m_job.job_folder, [this](const QString &error) {
        // The results are already home, so a failed removal is only a notice and the run still
        // ends without error.
        if (!error.isEmpty())
            emit notice(Tr::tr("ERROR: 无法删除作业文件夹 %1：%2\n").arg(where(), error));
        emit ended({});
    });
}

void ClusterArrayRun::finish(const QString &failure)
{
    // The first ending wins: a later failure, or one that comes during the removal of the job
    // folder, is dropped, and ended() is not sent twice.
    if (m_phase == Phase::Ended)
        return;
    m_phase = Phase::Ended;
    m_poll.stop();
    // Stops a collection still under way. collected() clears m_collect before it calls this, so
    // the object is not deleted inside its own signal.
    delete std::exchange(m_collect, nullptr);
    emit ended(failure);
}

QString ClusterArrayRun::where() const
{
    return m_host->where(m_job.job_folder);
}
