#pragma once

#include "cluster/followed_jobs.h"
#include "drawing/program_folders.h"
#include "history/batch_record.h"
#include "history/run_record.h"
#include "history/statements.h"
#include "history/store_error.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>
#include <functional>
#include <memory>

class QSettings;
class WriterMark;

// The history's file in the user's data folder, where the molecules folder falls back to
// (~/.local/share/velquin/history.sqlite on Linux); empty when the system names no such folder.
QString history_file(const ProgramFolders &folders);

// How the store's file could be opened.
enum class StoreState {
    Ready,
    ReadOnlyNewer, // a newer program's file: read, never written
    RecreatedAfterDamage, // the damaged file lies aside (damaged_copy()); a new one was started
    Unavailable, // no store (open_error() says why): every call fails
};

// The order of the list of runs, by the history's columns.
enum class RunOrder {
    Started,
    Molecule,
    Method,
    Task,
    Solvent,
    Verdict,
    Energy,
    Duration,
    Location
};

struct RunListQuery
{
    QString filter; // found within the file name, formula, method, task or verdict; empty: all
    RunOrder order_by = RunOrder::Started;
    Qt::SortOrder order = Qt::DescendingOrder;
};

// The XYZ texts of a run.
struct RunStructures
{
    QString input;
    QString optimised;
};

// A followed cluster job with the run it belongs to, if one was recorded.
struct StoredJob
{
    FollowedJob job;
    std::optional<qint64> run_id;
};

// What taking over the settings file's entries brought.
struct SettingsTakeover
{
    bool earlier = false; // they had been taken over before: nothing was read this time
    int profiles = 0; // new entries; those whose name or job folder were in the store stay out
    int jobs = 0;
};

// The runs, cluster profiles and followed cluster jobs, in one SQLite file that several windows
// share. Every change is one transaction of its own, so two windows never undo each other's
// changes, and a failed change leaves the file as it was. Calls return values: the store knows
// nothing of windows or words.
class HistoryStore final : public QObject
{
    Q_OBJECT

public:
    // Opens the file at `path`, creating it and its folder when missing, and marks the runs left
    // running by programs that have ended as interrupted.
    explicit HistoryStore(const QString &path, QObject *parent = nullptr);
    ~HistoryStore() override;

    StoreState state() const { return m_state; }
    // True when changes can be kept: the store is open and its tables are this program's.
    bool writable() const;
    const QString &path() const { return m_path; }
    // Where a damaged file was moved to; empty unless RecreatedAfterDamage.
    const QString &damaged_copy() const { return m_damaged_copy; }
    // Why the store is Unavailable, or what damage it found.
    const StoreError &open_error() const { return m_open_error; }

    // A run whose program has started; gives its key.
    StoreAnswer<qint64> record_start(const RunRecord &run);
    // The whole record again, as it stands when the run has ended.
    StoreError record_end(qint64 id, const RunRecord &run);
    // A cluster job's step; an empty job id keeps the one recorded.
    StoreError record_state(qint64 id, RunOutcome outcome, const QString &job_id = {});
    // Runs here left running by programs that have ended become Interrupted; runs of other
    // live programs, and cluster jobs (which run on without the window), are left alone. Gives
    // how many were marked. Done when the store opens.
    StoreAnswer<int> mark_interrupted_runs();

    // The list of runs a page at a time, without texts or files.
    StoreAnswer<qint64> count_runs(const RunListQuery &query) const;
    StoreAnswer<QList<StoredRun>> list_runs(
        const RunListQuery &query, qint64 offset, int limit) const;
    // One run whole, with its texts and files.
    StoreAnswer<RunRecord> run(qint64 id) const;
    StoreAnswer<QString> pane_text(qint64 id) const;
    StoreAnswer<RunStructures> structures(qint64 id) const;
    // Forgets runs; their files on disk stay. Keys that are gone already are passed over.
    StoreError remove(const QList<qint64> &ids);

    // Cluster profiles in the order they were added.
    StoreAnswer<QList<ClusterProfile>> profiles() const;
    StoreError add_profile(const ClusterProfile &profile);
    // Replaces the profile named `name`, which may be renamed.
    StoreError update_profile(const QString &name, const ClusterProfile &profile);
    StoreError remove_profile(const QString &name);

    // Followed cluster jobs in the order they were added. A job is known by its job folder; it is
    // added before sbatch is asked, with no job id, and completed when sbatch answers.
    StoreAnswer<QList<StoredJob>> followed_jobs() const;
    StoreError add_followed_job(const FollowedJob &job, std::optional<qint64> run_id = {});
    StoreError complete_followed_job(const QString &job_folder, const QString &job_id);
    // Marks a followed job as stopped by the user.
    StoreError request_job_stop(const QString &job_folder);
    // Ties a followed job to the run it belongs to, so that its fetch completes that run.
    StoreError link_followed_job(const QString &job_folder, qint64 run_id);
    StoreError remove_followed_job(const QString &job_folder);

    // Batches: a set of molecules run with one request's settings. Each molecule's state (and
    // its run, once it has one) is kept as it changes, so that a batch that did not end (the
    // window closed) can go on at the next start.
    StoreAnswer<qint64> record_batch(const BatchRecord &batch);
    StoreError record_batch_molecule(
        qint64 batch, int number, BatchEntry::State state, std::optional<qint64> run_id = {});
    // The batch's job array as the cluster took it, or none once it has ended.
    StoreError record_batch_array(qint64 batch, const std::optional<BatchArray> &array);
    // The ranked conformers of a search whose last batch this is, as one text, and back (empty
    // for a batch of no search).
    StoreError record_batch_conformers(qint64 batch, const QString &ranking);
    StoreAnswer<QString> batch_conformers(qint64 batch) const;
    // Every molecule has finished, or the user gave the batch up.
    StoreError end_batch(qint64 batch);
    StoreAnswer<QList<StoredBatch>> unfinished_batches() const;

    // Copies the profiles and followed jobs of the settings file into the store, once for every
    // program that shares it; the settings file is only read.
    StoreAnswer<SettingsTakeover> take_over_settings(QSettings &settings);

    // Emits `changed` when another program or store has changed the file since the last look.
    // Called every second while the store is open.
    void check_for_changes();

signals:
    // After each change by this store, and after changes by others seen by check_for_changes().
    void changed();

private:
    struct Opening;
    Opening open_file(bool read_only);
    void open();
    void close_connection();
    QSqlDatabase database() const;
    StoreError refusal() const;
    StoreError read(const std::function<void(Statements &)> &body) const;
    StoreError write(const std::function<void(Statements &)> &body);
    qint64 data_version() const;

    QString m_path;
    QString m_connection; // the name of this store's connection among Qt's
    StoreState m_state = StoreState::Ready;
    StoreError m_open_error;
    QString m_damaged_copy;
    std::unique_ptr<WriterMark> m_mark;
    mutable PreparedStatements m_prepared;
    qint64 m_data_version = 0;
    QTimer m_poll;
};
