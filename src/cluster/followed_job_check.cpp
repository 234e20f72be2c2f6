#include "cluster/followed_job_check.h"

#include "cluster/followed_job_states.h"
#include "cluster/job_host.h"
#include "cluster/slurm_answers.h"

#include <limits>

using namespace Qt::StringLiterals;

FollowedJobCheck::FollowedJobCheck(FollowedJob job, QObject *parent)
    : QObject(parent)
    , m_job(std::move(job))
    , m_host(make_job_host(m_job.profile, this))
{ }

void FollowedJobCheck::start()
{
    look();
}

void FollowedJobCheck::look()
{
    // Only the state is wanted: an offset past any output's end brings none of it.
    m_host->look(m_job.job_folder, m_job.job_id, std::numeric_limits<qint64>::max() / 2,
        [this](const JobHost::Look &look) {
            const QString text = followed_job_state_text(look.error, look.squeue);
            const QueueAnswer queue = parse_squeue_state(look.squeue);
            const bool live = look.error.isEmpty() && queue.kind == QueueAnswer::Kind::Listed
                && !is_final_job_state(queue.state);
            if (live && m_job.stop_requested)
                return finish_stop(text);
            emit done(m_job, text);
        });
}

void FollowedJobCheck::finish_stop(const QString &state_text)
{
    m_host->cancel(m_job.job_id, [this, state_text](const QString &error) {
        const QString cancel = error.isEmpty() ? u"已要求停止，现已取消（scancel）"_s
                                               : u"已要求停止，但取消失败：%1"_s.arg(error);
        emit done(m_job, state_text + u"；"_s + cancel);
    });
}
