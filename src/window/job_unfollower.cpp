/*
 * Drops one waiting job at the user's word: ask() takes a list of the jobs, settles on one, has it
 * confirmed and only then removes it from the store by its folder. Each early return leaves the
 * store untouched and sends no message.
 */
#include "window/job_unfollower.h"

#include "cluster/followed_job_states.h"
#include "cluster/followed_job_store.h"
#include "tools/tr.h"
#include "window/dialogs.h"
#include "window/followed_jobs_list.h"

using namespace Qt::StringLiterals;

JobUnfollower::JobUnfollower(
    FollowedJobsList &jobs, FollowedJobStore &store, Dialogs &dialogs, QObject *parent)
    : QObject(parent)
    , m_jobs(jobs)
    , m_store(store)
    , m_dialogs(dialogs)
{ }

void JobUnfollower::ask()
{
    // Kept as a local list, so that one index fits both `jobs` and `titles` until the end,
    // whatever happens while a dialog is open.
    const QList<FollowedJob> jobs = m_jobs.waiting();
    if (jobs.isEmpty())
        return;
    QStringList titles;
    for (const FollowedJob &job : jobs)
        titles << followed_job_title(job);
    qsizetype chosen = 0;
    if (jobs.size() > 1) {
        const std::optional<qsizetype> answer
            = m_dialogs.choose(Tr::tr("不再跟踪"), Tr::tr("不再跟踪哪个集群作业？"), titles);
        if (!answer || *answer < 0 || *answer >= jobs.size())
            return;
        chosen = *answer;
    }
    const FollowedJob &job = jobs[chosen];
    const QString where = job.profile.name + Tr::tr("：") + job.job_folder;
    // Both values go in through one arg() call, so a "%2" inside a title stays as it is.
    if (!m_dialogs.confirm(Tr::tr("不再跟踪"),
            Tr::tr(
                "不再跟踪%1？\n集群上的作业和文件夹 %2 不会被删除，作业若仍在运行会照常运行到结束；"
                "只是 Velquin 不再取回它的结果。")
                .arg(titles[chosen], where),
            Tr::tr("不再跟踪")))
        return;
    m_store.remove(job.job_folder);
    emit message(Tr::tr("已不再跟踪%1；集群上的文件夹 %2 未作改动。\n").arg(titles[chosen], where));
}
