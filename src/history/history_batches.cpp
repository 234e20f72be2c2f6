// The batches of the history store.
#include "history/history_store.h"
#include "history/run_rows.h"
#include "history/statements.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace {

// A missing id becomes a typed null QVariant, which Qt binds as SQL NULL.
QVariant optional_id(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant(QMetaType::fromType<qint64>());
}

} // namespace

// Stores the batch row and then one row per molecule. `batch.array` is not written here;
// record_batch_array does that. The id is set before the molecules are inserted, so callers must
// look at the error before using the value.
StoreAnswer<qint64> HistoryStore::record_batch(const BatchRecord &batch)
{
    StoreAnswer<qint64> answer;
    answer.error = write([&](Statements &sql) {
        sql.run(u"INSERT INTO batches (folder, settings, parallel, started) VALUES (?, ?, ?, ?)"_s,
            {batch.folder, settings_text(batch.settings), batch.parallel,
                batch.started.toMSecsSinceEpoch()});
        // Must be read before the molecule inserts, which can change what last_insert_rowid()
        // returns.
        answer.value = sql.single(u"SELECT last_insert_rowid()"_s).toLongLong();
        for (const BatchRecord::Molecule &entry : batch.molecules) {
            const BatchMolecule &molecule = entry.molecule;
            sql.run(u"INSERT INTO batch_molecules (batch_id, number, name, folder, xyz_file,"
                    " refusal, state, run_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {answer.value, molecule.number, molecule.name, molecule.folder, molecule.xyz_file,
                    stored_text(molecule.refusal), state_key(entry.state),
                    optional_id(entry.run_id)});
        }
    });
    return answer;
}

StoreError HistoryStore::record_batch_molecule(
    qint64 batch, int number, BatchEntry::State state, std::optional<qint64> run_id)
{
    return write([&](Statements &sql) {
        // coalesce keeps the stored run when none is passed: with run 42 stored, a call without a
        // run id changes only the state. A run can thus be replaced here but not cleared.
        const QSqlQuery &update
            = sql.run(u"UPDATE batch_molecules SET state = ?, run_id = coalesce(?, run_id)"
                      " WHERE batch_id = ? AND number = ?"_s,
                {state_key(state), optional_id(run_id), batch, number});
        sql.expect_rows(update);
    });
}

// Stores the batch's job array, or clears it when `array` is empty: the three columns become NULL,
// and unfinished_batches takes a NULL array_id to mean no array.
StoreError HistoryStore::record_batch_array(qint64 batch, const std::optional<BatchArray> &array)
{
    return write([&](Statements &sql) {
        const QSqlQuery &update = sql.run(u"UPDATE batches SET array_id = ?, array_folder = ?,"
                                          " array_molecules_per_task = ? WHERE id = ?"_s,
            {array ? QVariant(array->job.array_id) : QVariant(),
                array ? QVariant(array->job.job_folder) : QVariant(),
                array ? QVariant(array->job.packing.molecules_per_task) : QVariant(), batch});
        sql.expect_rows(update);
        // Old places go first; otherwise molecules of an earlier array that are not in the new one
        // would be read back as part of it.
        sql.run(u"UPDATE batch_molecules SET array_index = NULL WHERE batch_id = ?"_s, {batch});
        if (!array)
            return;
        // With molecules numbered 3, 5 and 9 and entries {0, 2}, number 3 gets array_index 0 and
        // number 9 gets 1. OFFSET counts rows from 0, so gaps in the numbers do not matter. An
        // entry beyond the last molecule makes the subquery NULL, which matches no row.
        for (qsizetype place = 0; place < array->entries.size(); ++place) {
            // An entry's index is its place among the batch's molecules in number order.
            sql.run(u"UPDATE batch_molecules SET array_index = ? WHERE batch_id = ? AND number ="
                    " (SELECT number FROM batch_molecules WHERE batch_id = ? ORDER BY number"
                    " LIMIT 1 OFFSET ?)"_s,
                {int(place), batch, batch, array->entries[place]});
        }
    });
}

StoreError HistoryStore::record_batch_conformers(qint64 batch, const QString &ranking)
{
    return write([&](Statements &sql) {
        const QSqlQuery &update
            = sql.run(u"UPDATE batches SET conformers = ? WHERE id = ?"_s, {ranking, batch});
        sql.expect_rows(update);
    });
}

// A NULL column reads as an empty string, so a batch with no ranking recorded looks the same as
// one with an empty ranking.
StoreAnswer<QString> HistoryStore::batch_conformers(qint64 batch) const
{
    StoreAnswer<QString> answer;
    answer.error = read([&](Statements &sql) {
        answer.value
            = sql.single(u"SELECT conformers FROM batches WHERE id = ?"_s, {batch}).toString();
    });
    return answer;
}

// Setting `ended` takes the batch out of unfinished_batches, which selects on NULL. A second call
// overwrites the time.
StoreError HistoryStore::end_batch(qint64 batch)
{
    return write([&](Statements &sql) {
        const QSqlQuery &update = sql.run(u"UPDATE batches SET ended = ? WHERE id = ?"_s,
            {QDateTime::currentMSecsSinceEpoch(), batch});
        sql.expect_rows(update);
    });
}

// Works in two passes: all batch rows are read first, then the molecules of each batch are filled
// into the answer in number order.
StoreAnswer<QList<StoredBatch>> HistoryStore::unfinished_batches() const
{
    StoreAnswer<QList<StoredBatch>> answer;
    answer.error = read([&](Statements &sql) {
        QSqlQuery &batches = sql.run(u"SELECT id, folder, settings, parallel, started, array_id,"
                                     " array_folder, array_molecules_per_task FROM batches"
                                     " WHERE ended IS NULL ORDER BY id"_s);
        while (batches.next()) {
            StoredBatch stored;
            stored.id = batches.value(0).toLongLong();
            stored.record.folder = batches.value(1).toString();
            stored.record.settings = settings_of(batches.value(2).toString());
            stored.record.parallel = batches.value(3).toInt();
            // The same instant as was recorded, but in UTC: the original time zone is not stored.
            stored.record.started
                = QDateTime::fromMSecsSinceEpoch(batches.value(4).toLongLong(), Qt::UTC);
            if (!batches.value(5).isNull()) {
                // The molecule count of 0 and the empty entries are placeholders until the
                // molecule rows have been read.
                stored.record.array
                    = BatchArray{{batches.value(5).toString(), batches.value(6).toString(),
                                     {0, batches.value(7).toInt()}},
                        {}};
            }
            answer.value << stored;
        }
        for (StoredBatch &stored : answer.value) {
            QSqlQuery &rows = sql.run(u"SELECT number, name, folder, xyz_file, refusal, state,"
                                      " run_id, array_index FROM batch_molecules"
                                      " WHERE batch_id = ? ORDER BY number"_s,
                {stored.id});
            // Sorted by place, so values() gives the entries in array order even where that
            // differs from number order. If the first molecule has place 1, the second none and
            // the third place 0, the entries are {2, 0}.
            QMap<int, int> in_array; // entry by place in the array
            while (rows.next()) {
                BatchRecord::Molecule entry;
                entry.molecule = {rows.value(0).toInt(), rows.value(1).toString(),
                    rows.value(2).toString(), rows.value(3).toString(), rows.value(4).toString()};
                entry.state = state_of_key(rows.value(5).toString());
                // Without this check a NULL would turn into run id 0 instead of no run.
                if (!rows.value(6).isNull())
                    entry.run_id = rows.value(6).toLongLong();
                // The list's size is the index this entry is about to get, so this must come
                // before the append.
                if (!rows.value(7).isNull())
                    in_array.insert(rows.value(7).toInt(), int(stored.record.molecules.size()));
                stored.record.molecules << entry;
            }
            if (stored.record.array) {
                stored.record.array->entries = in_array.values();
                // The count is not stored; it is the number of molecules that have a place in the
                // array.
                stored.record.array->job.packing.molecules = int(in_array.size());
            }
        }
    });
    return answer;
}
