#pragma once

#include "batch/batch_run.h"
#include "calc/run_request.h"
#include "cluster/cluster_profile.h"
#include "cluster/login_retries.h"

#include <QHash>

class ClusterArrayRun;

// A batch on a cluster: the molecules that pass the checks before a run go as one Slurm job
// array (ClusterArrayRun), and each one's verdict and results are read from its output and the
// files that come back into its folder as its task ends.
class ClusterBatchRun final : public BatchRun
{
    Q_OBJECT

public:
    ClusterBatchRun(RunRequest settings, QList<BatchEntry> entries, ClusterProfile profile,
        LoginRetries retries = LoginRetries(), QObject *parent = nullptr);
    // A batch whose array was submitted earlier (before the window closed): `start` follows that
    // array again, for its molecules that have not finished, and submits nothing.
    ClusterBatchRun(RunRequest settings, QList<BatchEntry> entries, ClusterProfile profile,
        BatchArray submitted, LoginRetries retries = LoginRetries(), QObject *parent = nullptr);
    ~ClusterBatchRun() override;

    void start() override;
    // Cancels the array; what its tasks wrote still comes back, and the molecules that had not
    // ended read as stopped.
    void stop() override;
    const QList<BatchEntry> &entries() const override { return m_entries; }

private:
    // The report of an entry's calculation in the array, before its task ends.
    RunReport report_for(int index, QStringList arguments) const;
    void follow();
    void take_up();
    void molecule_running(int molecule);
    void molecule_ended(int molecule, const RunEnd &end, const QString &output);
    void finish_molecule(int index, const RunReport &report);
    void array_ended(const QString &failure);

    RunRequest m_settings;
    QList<BatchEntry> m_entries;
    ClusterProfile m_profile;
    LoginRetries m_retries;
    std::optional<BatchArray> m_submitted; // until `start` takes it up
    ClusterArrayRun *m_array = nullptr; // a child while the array runs
    QList<int> m_indices; // the entry of each molecule of the array
    QHash<int, RunReport> m_reports; // by entry, while its molecule is in the array
    int m_exporting = 0; // molecules back whose structure obabel is writing
    bool m_array_ended = false;
};
