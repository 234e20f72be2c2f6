/*
 * Turns the answers about followed jobs into display text and runs one check per job in parallel.
 * ask() creates the checks as children of this object, and each answer is passed on as it comes,
 * in whatever order the clusters reply. A shared countdown decides when the last one is in.
 */
#include "cluster/followed_job_states.h"

#include "calc/run_verdict.h"
#include "cluster/followed_job_check.h"
#include "cluster/slurm_answers.h"
#include "tools/tr.h"

#include <QDir>

using namespace Qt::StringLiterals;

QString followed_job_state_text(const QString &look_error, const QByteArray &squeue)
{
    // A failed look is reported first, because the squeue text then says nothing about the job.
    if (!look_error.isEmpty())
        return Tr::tr("无法查询：%1").arg(look_error);
    const QueueAnswer queue = parse_squeue_state(squeue);
    switch (queue.kind) {
    case QueueAnswer::Kind::Error:
        return Tr::tr("无法查询：%1").arg(queue.text);
    case QueueAnswer::Kind::Unknown:
        return Tr::tr("已结束（Slurm 已不再记录这个作业），结果尚未取回");
    case QueueAnswer::Kind::Listed:
        break;
    }
    if (!is_final_job_state(queue.state)) {
        const QString reason
            = queue.reason.isEmpty() ? QString() : Tr::tr("（%1）").arg(queue.reason);
        return live_state_words(queue.state) + reason;
    }
    const QString words = scheduler_state_words(queue.state);
    // Both values go in with one arg() call, so a percent sign in the state cannot be taken for a
    // placeholder. When no words are known for the state, it stands alone without brackets.
    return Tr::tr("已结束：%1%2，结果尚未取回")
        .arg(queue.state, words.isEmpty() ? QString() : Tr::tr("（%1）").arg(words));
}

QString followed_job_title(const FollowedJob &job)
{
    const QString input
        = QDir::toNativeSeparators(QDir(job.input_folder).filePath(job.uploaded.value(0)));
    if (job.job_id.isEmpty())
        return Tr::tr("没有收到作业号的作业（%1，%2）").arg(job.profile.name, input);
    return Tr::tr("作业 %1（%2，%3）").arg(job.job_id, job.profile.name, input);
}

FollowedJobStates::FollowedJobStates(
    QList<FollowedJob> jobs, FollowedJobStore &store, QObject *parent)
    : QObject(parent)
    , m_jobs(std::move(jobs))
    , m_store(store)
{ }

void FollowedJobStates::ask()
{
    // The full count is set before any check starts, so an early answer cannot bring it to zero
    // while others are still to be started.
    m_waiting = m_jobs.size();
    for (const FollowedJob &job : std::as_const(m_jobs)) {
        auto *check = new FollowedJobCheck(job, m_store, this);
        connect(check, &FollowedJobCheck::done, this,
            [this, check](const FollowedJob &checked, const QString &state_text) {
                // Deleted later, not at once: the check is still inside its own signal, and
                // `checked` refers to its member.
                check->deleteLater();
                emit answered(checked, state_text);
                if (--m_waiting == 0)
                    emit all_answered();
            });
        check->start();
    }
}
