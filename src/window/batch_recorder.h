#pragma once

#include "batch/batch_array.h"
#include "batch/batch_entry.h"
#include "calc/run_request.h"
#include "conformers/conformer_results.h"
#include "history/store_error.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <optional>

class BatchController;
class HistoryStore;
struct RunReport;
struct StoredBatch;

// Keeps the window's batches in the history: the batch with its molecules when it begins, each
// molecule's state as it changes, and each molecule that ran as a run of its own that names the
// batch, and its job array while one runs on a cluster. A batch is ended in the history once
// every molecule has finished; one stopped or cut short by the window's end stays, to be
// continued at the next start, until a new batch begins.
class BatchRecorder final : public QObject
{
    Q_OBJECT

public:
    BatchRecorder(BatchController &batches, HistoryStore &store, QObject *parent = nullptr);

    // The history's run of the current batch's molecule at `index`; none before it ran.
    std::optional<qint64> run_of(int index) const;
    // The batches that did not end, and one of them as entries to go on with: the finished
    // molecules with what they gave, the others waiting. The next batch that begins as resumed
    // is recorded as this one.
    QList<StoredBatch> unfinished() const;
    QList<BatchEntry> take_up(const StoredBatch &batch);
    // The ranking of a conformer search, kept with its last batch.
    void record_conformers(const ConformerResults &results);

signals:
    // A line for the pane when the history could not keep a change.
    void message(const QString &text);

private:
    void begin(const QString &folder, const QList<BatchEntry> &entries, const RunRequest &settings,
        int parallel, bool resumed);
    void change(int index, const BatchEntry &entry);
    void molecule_started(int index, const RunReport &report);
    void molecule_finished(int index, const RunReport &report);
    void array_submitted(const BatchArray &array);
    void end(const QList<BatchEntry> &entries);
    bool kept(const StoreError &error);

    HistoryStore &m_store;
    std::optional<qint64> m_batch; // the batch being recorded
    std::optional<qint64> m_taken_up; // a stored batch about to go on
    QList<BatchEntry> m_entries; // as they stand, for their numbers
    QHash<int, qint64> m_runs; // by index in the batch
    // Molecules of a job array followed again whose run was recorded before: the same xtb runs
    // on, so its start is not a run of its own.
    QSet<int> m_followed_again;
    bool m_array_kept = false;
};
