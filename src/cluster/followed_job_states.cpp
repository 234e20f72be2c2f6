#include "cluster/followed_job_states.h"

#include "calc/run_verdict.h"
#include "cluster/job_host.h"
#include "cluster/slurm_answers.h"

#include <QDir>
#include <limits>

using namespace Qt::StringLiterals;

QString followed_job_state_text(const QString &look_error, const QByteArray &squeue)
{
    if (!look_error.isEmpty())
        return u"无法查询：%1"_s.arg(look_error);
    const QueueAnswer queue = parse_squeue_state(squeue);
    switch (queue.kind) {
    case QueueAnswer::Kind::Error:
        return u"无法查询：%1"_s.arg(queue.text);
    case QueueAnswer::Kind::Unknown:
        return u"已结束（Slurm 已不再记录这个作业），结果尚未取回"_s;
    case QueueAnswer::Kind::Listed:
        break;
    }
    if (!is_final_job_state(queue.state)) {
        const QString reason = queue.reason.isEmpty() ? QString() : u"（%1）"_s.arg(queue.reason);
        return live_state_words(queue.state) + reason;
    }
    const QString words = scheduler_state_words(queue.state);
    return u"已结束：%1%2，结果尚未取回"_s.arg(
        queue.state, words.isEmpty() ? QString() : u"（%1）"_s.arg(words));
}

QString followed_job_title(const FollowedJob &job)
{
    const QString input
        = QDir::toNativeSeparators(QDir(job.input_folder).filePath(job.uploaded.value(0)));
    return u"作业 %1（%2，%3）"_s.arg(job.job_id, job.profile.name, input);
}

FollowedJobStates::FollowedJobStates(QList<FollowedJob> jobs, QObject *parent)
    : QObject(parent)
    , m_jobs(std::move(jobs))
{ }

void FollowedJobStates::ask()
{
    m_waiting = m_jobs.size();
    for (const FollowedJob &job : std::as_const(m_jobs)) {
        JobHost *host = make_job_host(job.profile, this);
        // Only the state is wanted: an offset past any output's end brings none of it.
        host->look(job.job_folder, job.job_id, std::numeric_limits<qint64>::max() / 2,
            [this, host, job](const JobHost::Look &look) {
                host->deleteLater();
                emit answered(job, followed_job_state_text(look.error, look.squeue));
                if (--m_waiting == 0)
                    emit all_answered();
            });
    }
}
