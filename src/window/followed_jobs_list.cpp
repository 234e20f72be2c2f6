/*
 * Keeps the list of cluster jobs that wait to be fetched: the store's jobs less those the session
 * follows. waiting() works this out afresh on each call, and listing, queue entries and the signal
 * all build on it.
 */
#include "window/followed_jobs_list.h"

#include "calc/calculation_session.h"
#include "cluster/followed_job_states.h"
#include "cluster/followed_job_store.h"
#include "tools/tr.h"

using namespace Qt::StringLiterals;

FollowedJobsList::FollowedJobsList(
    FollowedJobStore &store, const CalculationSession &session, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_session(session)
{
    const auto tell = [this] { emit waiting_changed(!waiting().isEmpty()); };
    connect(&store, &FollowedJobStore::changed, this, tell);
    connect(&session, &CalculationSession::state_changed, this, tell);
}

// Defined here, where FollowedJobStates is a complete type, as the unique_ptr needs to delete it.
FollowedJobsList::~FollowedJobsList() = default;

void FollowedJobsList::list()
{
    const QList<FollowedJob> jobs = waiting();
    emit waiting_changed(!jobs.isEmpty());
    if (jobs.isEmpty())
        return;
    emit message(Tr::tr("仍在跟踪的集群作业（结果尚未取回）：\n"));
    // A second listing replaces the first one's object. The signals are connected before ask(), so
    // that no answer can come unheard.
    m_states = std::make_unique<FollowedJobStates>(jobs, m_store);
    connect(m_states.get(), &FollowedJobStates::answered, this,
        [this](const FollowedJob &job, const QString &state) {
            emit message(u"  "_s + followed_job_title(job) + Tr::tr("：") + state + u'\n');
        });
    connect(m_states.get(), &FollowedJobStates::all_answered, this, [this] {
        emit message(
            Tr::tr("按“取回集群作业结果”可跟踪这些作业到结束，并把结果取回到输入文件的文件夹。\n"));
        emit message(Tr::tr("按“不再跟踪…”可把一个作业从列表中去掉，集群上的文件不会被删除。\n"));
    });
    m_states->ask();
}

void FollowedJobsList::stop_listing()
{
    // Deleting the object also drops its connections, so no late answer reaches the pane.
    m_states.reset();
}

QList<QueueEntry> FollowedJobsList::take_ups() const
{
    QList<QueueEntry> entries;
    for (const FollowedJob &job : waiting())
        entries << JobTakeUp{job.job_folder, followed_job_title(job), job.input_folder};
    return entries;
}

QList<FollowedJob> FollowedJobsList::waiting() const
{
    QList<FollowedJob> jobs = m_store.jobs();
    const QStringList followed_here = m_session.jobs_followed_here();
    // Jobs are matched by their job folder.
    jobs.removeIf([&](const FollowedJob &job) { return followed_here.contains(job.job_folder); });
    return jobs;
}
