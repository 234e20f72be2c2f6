#pragma once

#include "calc/calculation_run.h"
#include "cluster/array_job.h"
#include "cluster/array_molecule.h"
#include "cluster/array_task_collect.h"
#include "cluster/cluster_profile.h"
#include "cluster/job_host.h"
#include "cluster/login_retries.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

// A batch of molecules as one Slurm job array. Each molecule's files go into a folder of its own
// (000, 001, …) in one job folder on the cluster; the array is submitted once, with no more tasks
// than the cluster's MaxArraySize allows (array_packing.h says how molecules share tasks) and at
// most the profile's array task limit running at once. One squeue a look follows every task; as
// each task ends, its molecules' files come back into their own folders here. A molecule that
// fails never stops the others. A stop cancels the whole array; what its tasks wrote still comes
// back, into subfolders named after the job folder. The job folder goes once every molecule is
// back. A login node that stops answering is tried again after `retries`' pauses; after the last,
// the array ends as failed with its job folder kept.
class ClusterArrayRun final : public QObject
{
    Q_OBJECT

public:
    ClusterArrayRun(ClusterProfile profile, QList<ArrayMolecule> molecules,
        LoginRetries retries = LoginRetries(), QObject *parent = nullptr);
    // An array submitted earlier (after a restart), followed from its next look on; the molecules
    // in `ended` are back already.
    ClusterArrayRun(ClusterProfile profile, QList<ArrayMolecule> molecules, ArrayJob job,
        const QList<int> &ended, LoginRetries retries = LoginRetries(), QObject *parent = nullptr);
    ~ClusterArrayRun() override;

    void start();
    // Cancels the array with scancel (once it has an id, when asked before); what the tasks
    // wrote is still fetched. Asked before the submission, submits nothing: every molecule ends
    // as stopped.
    void stop();

    // Empty until sbatch has taken the array.
    QString array_id() const { return m_job.array_id; }
    QString job_folder() const { return m_job.job_folder; }
    const ArrayJob &job() const { return m_job; }

    // The pause between two looks at the array.
    static constexpr int poll_interval_ms = 1000;

signals:
    // Velquin's own words, each ending in "\n".
    void notice(const QString &text);
    void molecule_running(int index);
    // A molecule's end, once its files are back in its local_folder. `output` is xtb's whole
    // output for that molecule.
    void molecule_ended(int index, const RunEnd &end, const QString &output);
    // sbatch has taken the array: from now on it runs without this program.
    void submitted(const ArrayJob &job);
    // Every molecule has ended (`failure` empty), or the array failed as a whole.
    void ended(const QString &failure);

private:
    enum class Phase { Idle, Configuring, Submitting, Following, Ended };

    void take_config(const JobHost::Config &config);
    void submit(int max_array_size);
    void take_array_id(const QString &array_id);
    void look();
    void take_look(const JobHost::ArrayLook &look);
    void show_started(const QStringList &folders);
    void take_ended_task(int task, const QString &state, const QString &reason);
    void lost_sight(const JobHost::ArrayLook &look);
    void cancel();
    void collect_next();
    void collected(const QString &error, bool unreachable);
    void end_all_stopped();
    void remove_job_folder();
    void finish(const QString &failure);
    QString where() const;

    ClusterProfile m_profile;
    QList<ArrayMolecule> m_molecules;
    ArrayJob m_job;
    JobHost *m_host = nullptr;
    Phase m_phase = Phase::Idle;
    LoginRetries m_retries;
    QTimer m_poll;
    QSet<int> m_taken_tasks; // seen ended, collected or waiting to be
    QList<EndedTask> m_waiting_tasks;
    ArrayTaskCollect *m_collect = nullptr; // a child, while one task's molecules come back
    QSet<int> m_running; // molecules said to run
    QSet<int> m_ended; // molecules back here
    QString m_shown_query_error;
    bool m_stop_requested = false;
    enum class Cancel { NotSent, Sent, Done, Failed };
    Cancel m_cancel = Cancel::NotSent;
};
