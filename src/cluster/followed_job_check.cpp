/*
 * Settles where one followed job stands through a chain of asynchronous calls to its cluster. With
 * a job id it goes straight to a look; without one it first searches by name, and either completes
 * the stored job and looks, or drops it from the store. The look ends in the report, except that a
 * live job marked as stopped is cancelled first. Every path that runs to its end emits done
 * exactly once.
 */
#include "cluster/followed_job_check.h"

#include "cluster/followed_job_states.h"
#include "cluster/followed_job_store.h"
#include "cluster/job_folder.h"
#include "cluster/job_host.h"
#include "cluster/slurm_answers.h"
#include "tools/tr.h"

#include <limits>

using namespace Qt::StringLiterals;

// The host is built from m_job, not from the parameter, which has been moved from by then; this
// relies on m_job being declared before m_host.
FollowedJobCheck::FollowedJobCheck(FollowedJob job, FollowedJobStore &store, QObject *parent)
    : QObject(parent)
    , m_job(std::move(job))
    , m_store(store)
    , m_host(make_job_host(m_job.profile, this))
{ }

void FollowedJobCheck::start()
{
    if (m_job.job_id.isEmpty())
        return find();
    look({});
}

void FollowedJobCheck::find()
{
    const QString name = job_name(m_job.uploaded.value(0));
    m_host->find(m_job.job_folder, name, [this, name](const JobHost::Found &found) {
        // A failed query proves nothing about the job, so it stays in the store for a later try.
        if (!found.error.isEmpty())
            return emit done(m_job, Tr::tr("无法查询：%1").arg(found.error));
        if (found.job_id.isEmpty()) {
            m_store.remove(m_job.job_folder);
            const QString where = m_host->where(m_job.job_folder);
            return emit done(m_job,
                found.folder_missing
                    ? Tr::tr("没有提交（作业文件夹 %1 不存在），不再跟踪").arg(where)
                    : Tr::tr(
                        "没有提交（Slurm 里没有作业 %1），不再跟踪；作业文件夹 %2 保留在集群上")
                          .arg(name, where));
        }
        m_job.job_id = found.job_id;
        // Stored before the look, so the id is kept even if this object goes away while the answer
        // is pending. The store matches by job folder and thus replaces the entry that had no id.
        m_store.add(m_job);
        look(Tr::tr("提交时没有收到作业号，已按作业名 %1 找到；").arg(name));
    });
}

void FollowedJobCheck::look(const QString &found)
{
    // Only the state is wanted: an offset past any output's end brings none of it.
    m_host->look(m_job.job_folder, m_job.job_id, std::numeric_limits<qint64>::max() / 2,
        [this, found](const JobHost::Look &look) {
            const QString text = found + followed_job_state_text(look.error, look.squeue);
            const QueueAnswer queue = parse_squeue_state(look.squeue);
            // A failed look or an unlisted job does not count as live, so no cancel is sent on
            // uncertain knowledge.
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
        const QString cancel = error.isEmpty() ? Tr::tr("已要求停止，现已取消（scancel）")
                                               : Tr::tr("已要求停止，但取消失败：%1").arg(error);
        emit done(m_job, state_text + u"；"_s + cancel);
    });
}
