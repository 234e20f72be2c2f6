/*
 * Offers the job host's operations on the machine where the program itself runs. The class adds no
 * data members: each call works from its arguments alone, and its answer is tied to the host's
 * lifetime, so the host must be kept until the answer has come.
 */
#pragma once

#include "cluster/job_host.h"

// This machine is the login node: Slurm's commands run here by their argument vectors, and the
// job folders are plain folders; relative ones lie below the home folder.
class LocalJobHost final : public JobHost
{
    Q_OBJECT

public:
    using JobHost::JobHost;

    void submit(const QString &job_folder, const QList<JobFile> &files,
        const QStringList &sbatch_arguments, std::function<void(const Submitted &)> done) override;
    // `offset` counts the output bytes the caller already holds; 0 asks for the whole file.
    void look(const QString &job_folder, const QString &job_id, qint64 offset,
        std::function<void(const Look &)> done) override;
    void find(const QString &job_folder, const QString &job_name,
        std::function<void(const Found &)> done) override;
    void read_config(std::function<void(const Config &)> done) override;
    void look_array(const QString &job_folder, const QString &array_id,
        std::function<void(const ArrayLook &)> done) override;
    // Reads the files before it returns; only the answer comes later, through the event loop.
    void read_molecules(const QString &job_folder, const QStringList &folders,
        std::function<void(const MoleculeRecords &)> done) override;
    void cancel(const QString &job_id, std::function<void(const QString &)> done) override;
    std::unique_ptr<BackgroundFetch> fetch(const QString &job_folder, const QStringList &skipped,
        const QString &staging, const QString &shown_folder, BackgroundFetch::Progress progress,
        std::function<void(const FetchAnswer &)> done) override;
    void remove(const QString &job_folder, std::function<void(const QString &)> done) override;
    QString where(const QString &job_folder) const override;
};
