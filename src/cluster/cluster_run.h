#pragma once

#include "calc/calculation_run.h"
#include "calc/output_lines.h"
#include "cluster/followed_jobs.h"
#include "cluster/job_host.h"
#include "cluster/login_retries.h"

#include <QStringList>
#include <QTimer>
#include <optional>

class FollowedJobStore;
class ResultFetch;
struct QueueAnswer;

// One calculation as a Slurm job: the XYZ file (and the input files the command names) go into
// a fresh job folder on the cluster, the job is submitted, its output is followed while it
// grows, and at its end the files xtb wrote come back into the input's folder. The job is
// kept in the followed list from submission until its results are back, so a run
// abandoned with its object can be taken up again from that list. A login node that stops
// answering is tried again after `retries`' pauses; after the last, the run ends with the job
// still followed.
class ClusterRun final : public CalculationRun
{
    Q_OBJECT

public:
    // A new job for the argument vector that would run xtb here ("xtb", the XYZ file, options).
    ClusterRun(ClusterProfile profile, QStringList command, QString xyz_file,
        FollowedJobStore &followed, LoginRetries retries = LoginRetries(),
        QObject *parent = nullptr);
    // A job submitted earlier: follows it to its end, from the first line of its output.
    ClusterRun(FollowedJob job, FollowedJobStore &followed, LoginRetries retries = LoginRetries(),
        QObject *parent = nullptr);
    ~ClusterRun() override;

    // Enters the input's folder (the export afterwards names its files relative to it), then
    // submits or takes up the job.
    void start() override;
    // True from the submission until the job's files are back: a stop during the submission
    // cancels the job as soon as it has an id.
    bool child_running() const override;
    // Cancels the job with scancel; asked before the job has an id, cancels it once it has one.
    // The run then ends as usual, with what the job wrote fetched. Asked while the files come
    // back, ends the fetch: the job stays followed, its folder on the cluster as it was.
    void stop() override;

    // The job as followed; its id is empty until sbatch has taken it.
    const FollowedJob &job() const { return m_job; }
    QString job_id() const override { return m_job.job_id; }
    QString followed_job_folder() const override
    {
        return m_phase == Phase::Ended ? QString() : m_job.job_folder;
    }

    // The pause between two looks at the job.
    static constexpr int poll_interval_ms = 1000;

private:
    enum class Phase { Idle, Submitting, Following, Fetching, Ended };

    void submit();
    void take_job_id(const QString &job_id);
    void look();
    void take_look(const JobHost::Look &look);
    // True when Slurm has begun the job again since the last look (a requeue).
    bool began_again(int restarts);
    void show_live_state(const QueueAnswer &queue);
    void cancel();
    // The job could not be looked at: looks again after a pause when the login node did not
    // answer, else ends the run, leaving the job followed.
    void lost_sight(const JobHost::Look &look);
    // How the job ended, from its recorded exit status and the output seen.
    RunEnd job_end(std::optional<int> exit_code, const QString &state) const;
    void show_lines(const QString &text);
    void fetch(const RunEnd &end);
    void fetched(const QString &error, const RunEnd &end);
    void stop_fetch();
    void finish(const RunEnd &end);
    void fail(const QString &description);
    QString where() const;

    FollowedJob m_job;
    FollowedJobStore &m_followed;
    QStringList m_command; // empty when taking up an earlier job
    QString m_xyz_file;
    JobHost *m_host = nullptr;
    ResultFetch *m_fetch = nullptr; // a child, while the job's files come back
    Phase m_phase = Phase::Idle;
    LoginRetries m_retries;
    QTimer m_poll;
    qint64 m_offset = 0;
    std::optional<int> m_restarts; // as Slurm counted them at the last look
    OutputLineDecoder m_decoder;
    QString m_shown_state;
    QString m_shown_query_error;
    enum class Cancel { NotSent, Sent, Done, Failed };
    Cancel m_cancel = Cancel::NotSent;
    bool m_saw_normal_end = false;
};
