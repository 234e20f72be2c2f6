/*
 * Follows the batch controller's signals and writes each step to the history store. A new batch
 * gets its stored record in begin; a resumed one goes on under the record that take_up noted, so
 * take_up has to come before that begin. While m_batch is empty nothing more is written, though
 * the entries are still followed here. Molecules are found by index in m_entries and m_runs, but
 * by their number in the stored batch. Failed writes pass through kept, which reports them without
 * stopping the batch.
 */
#include "window/batch_recorder.h"

#include "calc/run_report.h"
#include "history/history_store.h"
#include "history/report_record.h"
#include "tools/tr.h"
#include "window/batch_controller.h"
#include "window/history_words.h"
#include "window/verdict_words.h"

using namespace Qt::StringLiterals;

BatchRecorder::BatchRecorder(BatchController &batches, HistoryStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&batches, &BatchController::started, this, &BatchRecorder::begin);
    connect(&batches, &BatchController::entry_changed, this, &BatchRecorder::change);
    connect(&batches, &BatchController::molecule_started, this, &BatchRecorder::molecule_started);
    connect(&batches, &BatchController::molecule_finished, this, &BatchRecorder::molecule_finished);
    connect(&batches, &BatchController::array_submitted, this, &BatchRecorder::array_submitted);
    connect(&batches, &BatchController::ended, this, &BatchRecorder::end);
}

std::optional<qint64> BatchRecorder::run_of(int index) const
{
    const auto found = m_runs.constFind(index);
    return found == m_runs.cend() ? std::nullopt : std::optional<qint64>(*found);
}

QList<StoredBatch> BatchRecorder::unfinished() const
{
    // A store that cannot be written gives no batches to go on with, since their progress could
    // not be recorded; a failed read also gives an empty list, without a message.
    if (!m_store.writable())
        return {};
    const StoreAnswer<QList<StoredBatch>> batches = m_store.unfinished_batches();
    return batches.ok() ? batches.value : QList<StoredBatch>();
}

QList<BatchEntry> BatchRecorder::take_up(const StoredBatch &batch)
{
    QList<BatchMolecule> molecules;
    for (const BatchRecord::Molecule &molecule : batch.record.molecules)
        molecules << molecule.molecule;
    // The entries must match the recorded molecules one for one and in order, as the loop below
    // pairs the two lists by index.
    QList<BatchEntry> entries = batch_entries(molecules);
    m_runs.clear();
    m_followed_again.clear();
    if (batch.record.array) {
        m_followed_again
            = QSet<int>(batch.record.array->entries.cbegin(), batch.record.array->entries.cend());
    }
    // Remembered so that end can remove the stored array even if no new one is submitted after
    // this.
    m_array_kept = batch.record.array.has_value();
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const BatchRecord::Molecule &recorded = batch.record.molecules[index];
        BatchEntry &entry = entries[index];
        // One that was running when the window went runs again.
        entry.state = recorded.state == BatchEntry::State::Running ? BatchEntry::State::Waiting
                                                                   : recorded.state;
        if (!recorded.run_id)
            continue;
        // The run is kept even for a molecule that will run again: run_of finds the earlier run
        // until a new start replaces it.
        m_runs.insert(int(index), *recorded.run_id);
        const StoreAnswer<RunRecord> run = m_store.run(*recorded.run_id);
        // Only finished molecules get their figures back. If the run cannot be read, the entry
        // keeps its finished state but has no results. With a valid end time, a run from 10:00:00
        // to 10:00:02.5 gives 2500 ms.
        if (run.ok() && entry.finished()) {
            entry.result = xtb_result(run.value.figures);
            if (run.value.ended.isValid())
                entry.wall_ms = run.value.started.msecsTo(run.value.ended);
        }
    }
    m_taken_up = batch.id;
    return entries;
}

void BatchRecorder::begin(const QString &folder, const QList<BatchEntry> &entries,
    const RunRequest &settings, int parallel, bool resumed)
{
    m_entries = entries;
    m_batch.reset();
    // take_up has already filled m_runs and the array's state, so a resumed batch must return
    // before they are cleared below. The exchange empties m_taken_up, so that one stored batch is
    // taken up by one begin only.
    if (resumed) {
        m_batch = std::exchange(m_taken_up, std::nullopt);
        return;
    }
    m_runs.clear();
    m_followed_again.clear();
    m_array_kept = false;
    if (!m_store.writable())
        return;
    // Only the newest batch cut short is ever offered; a new one takes its place.
    for (const StoredBatch &earlier : unfinished()) {
        if (kept(m_store.end_batch(earlier.id)))
            emit message(Tr::tr("未完成的批量计算 %1 不再提示继续。\n").arg(earlier.record.folder));
    }
    BatchRecord record;
    record.folder = folder;
    record.settings = settings;
    record.parallel = parallel;
    record.started = QDateTime::currentDateTime();
    for (const BatchEntry &entry : entries)
        record.molecules << BatchRecord::Molecule{entry.molecule, entry.state, std::nullopt};
    const StoreAnswer<qint64> id = m_store.record_batch(record);
    // If the batch could not be recorded, m_batch stays empty and the later steps leave the store
    // alone.
    if (kept(id.error))
        m_batch = id.value;
}

void BatchRecorder::change(int index, const BatchEntry &entry)
{
    m_entries[index] = entry;
    // A molecule's start is recorded with its run, when xtb starts; until then it is waiting.
    if (m_batch && entry.state != BatchEntry::State::Running)
        kept(m_store.record_batch_molecule(*m_batch, entry.molecule.number, entry.state));
}

void BatchRecorder::molecule_started(int index, const RunReport &report)
{
    // remove takes the index out at its first start, so only that one is passed over: if molecule
    // 3 was in the followed array and has a run, its first start keeps that run and a second start
    // gets a new one.
    if (!m_batch || (m_followed_again.remove(index) && m_runs.contains(index)))
        return;
    RunRecord record = record_at_start(report);
    record.batch_id = m_batch;
    const StoreAnswer<qint64> id = m_store.record_start(record);
    if (!kept(id.error))
        return;
    m_runs.insert(index, id.value);
    // Comes after the run is stored, because the molecule's entry in the batch refers to the run
    // by its id.
    kept(m_store.record_batch_molecule(
        *m_batch, m_entries[index].molecule.number, BatchEntry::State::Running, id.value));
}

void BatchRecorder::molecule_finished(int index, const RunReport &report)
{
    // Without an id the start was not recorded, and there is no run to complete.
    const std::optional<qint64> id = run_of(index);
    if (!m_batch || !id)
        return;
    RunRecord record = record_at_start(report);
    record.batch_id = m_batch;
    complete_record(record, report);
    const VerdictWords words = verdict_words(report.verdict, report.result);
    record.verdict_text = (QStringList{words.headline} + words.notes).join(u'\n');
    // Name and command go in with a single arg call, which fills both places in one pass; in two
    // calls, a name containing "%3" would have the command put into it.
    record.pane_text = Tr::tr("批量计算的第 %1 个分子：%2\n运行命令: %3\n")
                           .arg(m_entries[index].molecule.number)
                           .arg(m_entries[index].molecule.name, report.command.join(u' '))
        + words.pane;
    kept(m_store.record_end(*id, record));
}

void BatchRecorder::record_conformers(const ConformerResults &results)
{
    if (m_batch)
        kept(m_store.record_batch_conformers(*m_batch, conformer_results_text(results)));
}

void BatchRecorder::array_submitted(const BatchArray &array)
{
    if (m_batch && kept(m_store.record_batch_array(*m_batch, array)))
        m_array_kept = true;
}

void BatchRecorder::end(const QList<BatchEntry> &entries)
{
    if (!m_batch)
        return;
    // all_of is true for an empty list, so a batch without entries is ended as well. m_batch stays
    // set afterwards, which lets record_conformers still add its ranking to this batch.
    const bool all = std::all_of(
        entries.cbegin(), entries.cend(), [](const BatchEntry &entry) { return entry.finished(); });
    if (all)
        kept(m_store.end_batch(*m_batch));
    // An array has ended with its batch: what had not finished goes as a new array next time.
    else if (std::exchange(m_array_kept, false))
        kept(m_store.record_batch_array(*m_batch, std::nullopt));
}

bool BatchRecorder::kept(const StoreError &error)
{
    if (!error)
        return true;
    emit message(record_failure_words(m_store, error));
    return false;
}
