#pragma once

#include "cluster/background_fetch.h"
#include "cluster/remote_scripts.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Where Slurm's commands run and the job folders lie: the login node through ssh, or this
// machine. Each operation answers once through its callback, unless the host (or the fetch
// that it returned) is destroyed first. Errors are texts for the user.
class JobHost : public QObject
{
    Q_OBJECT

public:
    struct Submitted
    {
        QString job_id;
        QString error;
        // The answer was lost after sbatch had been asked: Slurm may have taken the job.
        bool maybe_taken = false;
    };
    struct Look
    {
        QString error; // the job folder is gone, or the login node could not be reached
        bool unreachable = false; // the login node did not answer: the job may run on
        QByteArray squeue, scontrol, exit_record, output;
    };
    // Slurm's configuration, as `scontrol show config` prints it.
    struct Config
    {
        QString error;
        bool unreachable = false;
        QByteArray text;
    };
    struct ArrayLook
    {
        QString error; // as for Look
        bool unreachable = false;
        QByteArray tasks; // squeue -r with its error output: one task a line
        QStringList started; // the molecules' folders that hold an output file
    };
    // What the molecules of a job array left, in the order of the folders asked for.
    struct MoleculeRecords
    {
        QString error; // as for Look
        bool unreachable = false;
        QList<QByteArray> exit_records, outputs;
    };
    struct Found
    {
        QString job_id; // empty when Slurm lists no such job
        QString error;
        bool folder_missing = false; // the folder was never made: nothing was submitted
    };
    using QObject::QObject;

    virtual void submit(const QString &job_folder, const QList<JobFile> &files,
        const QStringList &sbatch_arguments, std::function<void(const Submitted &)> done)
        = 0;
    virtual void look(const QString &job_folder, const QString &job_id, qint64 offset,
        std::function<void(const Look &)> done)
        = 0;
    // The job that sbatch took from `job_folder` under `job_name`, for a submission whose answer
    // never came. Slurm lists ended jobs only for a few minutes.
    virtual void find(
        const QString &job_folder, const QString &job_name, std::function<void(const Found &)> done)
        = 0;
    virtual void read_config(std::function<void(const Config &)> done) = 0;
    // One look at the job array `array_id` whose molecules lie in the job folder's subfolders.
    virtual void look_array(const QString &job_folder, const QString &array_id,
        std::function<void(const ArrayLook &)> done)
        = 0;
    virtual void read_molecules(const QString &job_folder, const QStringList &folders,
        std::function<void(const MoleculeRecords &)> done)
        = 0;
    // `done` gets an empty text when scancel took the request.
    virtual void cancel(const QString &job_id, std::function<void(const QString &)> done) = 0;
    // Brings every regular file of the job folder except `skipped` into `staging`, an empty
    // folder here, on a thread of its own; errors name a file as it is called in `shown_folder`.
    virtual std::unique_ptr<BackgroundFetch> fetch(const QString &job_folder,
        const QStringList &skipped, const QString &staging, const QString &shown_folder,
        BackgroundFetch::Progress progress, std::function<void(const FetchAnswer &)> done)
        = 0;
    virtual void remove(const QString &job_folder, std::function<void(const QString &)> done) = 0;
    // The job folder as the user would look for it, e.g. "user@host:velquin/velquin-…".
    virtual QString where(const QString &job_folder) const = 0;
};

struct ClusterProfile;

// The host that the profile names: this machine when it is the login node, else ssh.
JobHost *make_job_host(const ClusterProfile &profile, QObject *parent);

// Texts shared by both kinds of host.
QString folder_missing_text(const QString &where);
QString folder_not_made_text(const QString &where, const QString &why);
QString sbatch_refused_text(const QString &why);
QString no_job_id_text(const QByteArray &answer);
