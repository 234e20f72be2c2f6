#pragma once

#include <QObject>
#include <QString>

// How a calculation ended. Exactly one of these reaches `ended`, also when xtb never started.
struct RunEnd
{
    // OutOfReach: a cluster job that could no longer be looked at (its login node did not
    // answer) while it still runs; it stays followed, to be taken up later.
    enum class Kind { Exited, Failed, OutOfReach };
    Kind kind = Kind::Exited;
    int exit_code = 0; // Exited: xtb's status; the negated signal when it was killed
    bool stop_requested = false;
    QString failure; // Failed, OutOfReach: the system's description
    // A cluster job's final state as Slurm names it (COMPLETED, TIMEOUT, CANCELLED, NODE_FAIL,
    // …); empty for a local run, and when Slurm no longer knew the job.
    QString scheduler_state;
};

// A cluster job's way through the scheduler, step by step.
enum class JobStep {
    Submitted, // sbatch has taken it and given its id
    Queued,
    Running,
    Fetched, // its files are back in the input's folder
};

// How far the fetch of a cluster job's files has come.
struct FetchProgress
{
    int files_done = 0;
    int files = 0; // 0 until the login node has listed them
    qint64 bytes_done = 0;
    qint64 bytes = 0;
};

// One calculation, here or on a cluster: started once, followed through its signals, stopped
// at the user's request. Driven by the event loop.
class CalculationRun : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Emits `ended` with a failure, after returning, when the run cannot begin.
    virtual void start() = 0;
    // True while there is something that stop() can end.
    virtual bool child_running() const = 0;
    virtual void stop() = 0;

    // The cluster's id for the job; empty for a run here, and until the cluster has taken it.
    virtual QString job_id() const { return {}; }
    // The folder of a cluster job this run follows and has not yet brought back; empty for a run
    // here.
    virtual QString followed_job_folder() const { return {}; }

signals:
    // xtb's complete lines, each ending in "\n" (the last piece of the output may lack it).
    void lines(const QString &text);
    // Velquin's own texts about the run, each ending in "\n" (a cluster job's progress).
    void notice(const QString &text);
    // A cluster job's step; job_id() and followed_job_folder() name the job.
    void job_step(JobStep step);
    // A cluster job's files on their way back, now and then while they come.
    void fetch_progress(const FetchProgress &progress);
    void ended(const RunEnd &end);
};
