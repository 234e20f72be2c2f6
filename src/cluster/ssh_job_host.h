#pragma once

#include "cluster/cluster_profile.h"
#include "cluster/job_host.h"
#include "tools/captured_run.h"

// ssh's arguments for running `sh -s` on the profile's login node: never a password prompt
// (BatchMode), host keys checked as the user's ssh configuration says, and, where ssh can,
// one shared connection per login node whose socket lies in `control_folder`.
QStringList ssh_arguments(const ClusterProfile &profile, const QString &control_folder);

// Why ssh itself failed (it ends with status 255 then).
struct SshFailure
{
    QString text; // for the user; empty when ssh itself worked
    // No connection to the login node: it may answer again in a while, unlike a refused key or
    // host key.
    bool unreachable = false;
};
SshFailure ssh_failure(const QString &login, const CapturedRun &run);

// The login node, reached through the user's own ssh; every operation is one `sh -s` script.
class SshJobHost final : public JobHost
{
    Q_OBJECT

public:
    explicit SshJobHost(ClusterProfile profile, QObject *parent = nullptr);

    void submit(const QString &job_folder, const QList<JobFile> &files,
        const QStringList &sbatch_arguments, std::function<void(const Submitted &)> done) override;
    void look(const QString &job_folder, const QString &job_id, qint64 offset,
        std::function<void(const Look &)> done) override;
    void find(const QString &job_folder, const QString &job_name,
        std::function<void(const Found &)> done) override;
    void read_config(std::function<void(const Config &)> done) override;
    void look_array(const QString &job_folder, const QString &array_id,
        std::function<void(const ArrayLook &)> done) override;
    void read_molecules(const QString &job_folder, const QStringList &folders,
        std::function<void(const MoleculeRecords &)> done) override;
    void cancel(const QString &job_id, std::function<void(const QString &)> done) override;
    std::unique_ptr<BackgroundFetch> fetch(const QString &job_folder, const QStringList &skipped,
        const QString &staging, const QString &shown_folder, BackgroundFetch::Progress progress,
        std::function<void(const FetchAnswer &)> done) override;
    void remove(const QString &job_folder, std::function<void(const QString &)> done) override;
    QString where(const QString &job_folder) const override;

private:
    // Runs a script on the login node; `done` gets how ssh itself failed, if it did, and the run.
    void run(const QByteArray &script,
        std::function<void(const SshFailure &ssh, const CapturedRun &run)> done);

    ClusterProfile m_profile;
    QByteArray m_token;
};
