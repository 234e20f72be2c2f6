// The runs of the history store.
#include "history/history_store.h"
#include "history/run_list.h"
#include "history/run_rows.h"
#include "history/statements.h"
#include "history/writer_mark.h"

using namespace Qt::StringLiterals;

namespace {

// The outcome is spelled out, not bound, so that SQLite can match it to the condition of the
// partial index runs_running. Runs with a cluster profile are left out: their job can go on after
// the window that started it has closed.
const QString running_here = u"outcome = 'running' AND cluster_profile = ''"_s;

// A count of 3 gives "?, ?, ?".
QString placeholders(qsizetype count)
{
    QStringList marks(count, u"?"_s);
    return marks.join(u", "_s);
}

// A pane up to this size is kept as it is: compressing it would take longer than recording all
// the rest of the run, to save a few dozen kilobytes. A longer one (an MD, a large molecule) is
// compressed with zlib's fastest level, which shrinks xtb's output to about a quarter at half
// the time of the default level. Compressed panes are blobs, panes kept whole are texts.
constexpr qsizetype pane_kept_whole = 64 * 1024;
constexpr int pane_compression = 1;

QVariant stored_pane(const QString &pane)
{
    // The size counts UTF-16 units, not bytes: a pane of 65536 is kept whole, one of 65537 is
    // compressed.
    if (pane.size() <= pane_kept_whole)
        return stored_text(pane);
    // qCompress puts the length in front of the zlib data, so the blob is to be read with
    // qUncompress, as pane_of does.
    return qCompress(pane.toUtf8(), pane_compression);
}

QString pane_of(const QVariant &stored)
{
    // The pane column is a BLOB column, which converts nothing: a text comes back as a text and a
    // blob as bytes, so the type alone tells which form was stored.
    if (stored.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(qUncompress(stored.toByteArray()));
    return stored.toString();
}

// The record's texts and files, in place of any it had.
void write_details(Statements &sql, qint64 id, const RunRecord &run)
{
    // run_id is the primary key, so REPLACE lets record_start and record_end share this function.
    sql.run(u"INSERT OR REPLACE INTO run_texts (run_id, input_structure, optimised_structure, pane)"
            " VALUES (?, ?, ?, ?)"_s,
        {id, stored_text(run.input_structure), stored_text(run.optimised_structure),
            stored_pane(run.pane_text)});
    // A run can have fewer files at its end than before, and the names still there would break the
    // primary key (run_id, name), so the old rows go first.
    sql.run(u"DELETE FROM run_files WHERE run_id = ?"_s, {id});
    for (const RecordedFile &file : run.files) {
        sql.run(u"INSERT INTO run_files (run_id, name, size, modified) VALUES (?, ?, ?, ?)"_s,
            {id, file.name, file.size, time_value(file.modified)});
    }
}

// run_values and run_from_row have to follow the same column order, as values are matched by
// position.
QString selected_columns()
{
    return run_columns().join(u", "_s);
}

} // namespace

StoreAnswer<qint64> HistoryStore::record_start(const RunRecord &run)
{
    StoreAnswer<qint64> answer;
    answer.error = write([&](Statements &sql) {
        // writer_mark is not one of run_columns, hence the one placeholder more and the mark added
        // as the last value. m_mark exists only for a writable store; write refuses any other
        // before this runs.
        const QSqlQuery &insert = sql.run(u"INSERT INTO runs ("_s + selected_columns()
                + u", writer_mark) VALUES ("_s + placeholders(run_columns().size() + 1) + u')',
            run_values(run) << m_mark->name());
        // The texts and files refer to the run by this id, so the run is inserted first. If a
        // later step fails the id may still be set, so a caller has to look at the error first.
        answer.value = insert.lastInsertId().toLongLong();
        write_details(sql, answer.value, run);
    });
    return answer;
}

StoreError HistoryStore::record_end(qint64 id, const RunRecord &run)
{
    return write([&](Statements &sql) {
        // The join sets " = ?" between the names and the last one gets its own: columns a and b
        // give "a = ?, b = ? WHERE id = ?". The id is therefore bound last. writer_mark keeps the
        // value from record_start.
        const QSqlQuery &update = sql.run(
            u"UPDATE runs SET "_s + run_columns().join(u" = ?, "_s) + u" = ? WHERE id = ?"_s,
            run_values(run) << id);
        sql.expect_rows(update);
        write_details(sql, id, run);
    });
}

StoreError HistoryStore::record_state(qint64 id, RunOutcome outcome, const QString &job_id)
{
    return write([&](Statements &sql) {
        // An empty job_id becomes NULL through nullif, and coalesce then keeps the stored id; a
        // given one, such as "123", replaces it.
        const QSqlQuery &update = sql.run(
            u"UPDATE runs SET outcome = ?, job_id = coalesce(nullif(?, ''), job_id) WHERE id = ?"_s,
            {outcome_key(outcome), stored_text(job_id), id});
        sql.expect_rows(update);
    });
}

StoreAnswer<int> HistoryStore::mark_interrupted_runs()
{
    StoreAnswer<int> answer;
    // Reading alone would work in a read-only store, but there m_mark is not set and the marking
    // could not be written.
    if (!writable()) {
        answer.error = refusal();
        return answer;
    }
    QStringList gone;
    // The search is a read of its own, so that the write lock is taken, and changed sent, only
    // when there are runs to mark.
    answer.error = read([&](Statements &sql) {
        QSqlQuery &marks
            = sql.run(u"SELECT DISTINCT writer_mark FROM runs WHERE "_s + running_here);
        while (marks.next()) {
            const QString mark = marks.value(0).toString();
            // This window's own running entries are still its to finish, so its mark is passed
            // over.
            if (mark != m_mark->name() && !WriterMark::alive(m_path, mark))
                gone << mark;
        }
    });
    if (answer.error || gone.isEmpty())
        return answer;
    answer.error = write([&](Statements &sql) {
        for (const QString &mark : gone) {
            // The condition is repeated because a run may have got its outcome since the read;
            // such a run is left as it is.
            const QSqlQuery &update = sql.run(
                u"UPDATE runs SET outcome = ? WHERE "_s + running_here + u" AND writer_mark = ?"_s,
                {outcome_key(RunOutcome::Interrupted), mark});
            answer.value += update.numRowsAffected();
        }
    });
    // The write was undone as a whole, so no run counts as marked.
    if (answer.error)
        answer.value = 0;
    return answer;
}

StoreAnswer<qint64> HistoryStore::count_runs(const RunListQuery &query) const
{
    StoreAnswer<qint64> answer;
    // list_runs takes its condition from the same function, so this count fits the pages it gives.
    const RunSelection selection = run_selection(query);
    answer.error = read([&](Statements &sql) {
        answer.value
            = sql.single(u"SELECT count(*) FROM runs"_s + selection.where, selection.values)
                  .toLongLong();
    });
    return answer;
}

StoreAnswer<QList<StoredRun>> HistoryStore::list_runs(
    const RunListQuery &query, qint64 offset, int limit) const
{
    StoreAnswer<QList<StoredRun>> answer;
    const RunSelection selection = run_selection(query);
    answer.error = read([&](Statements &sql) {
        // The values of the condition come first, then limit and offset, in the order of their
        // placeholders. A limit of 50 at offset 100 gives the 101st to the 150th run. Column 0 is
        // the id, so the record starts at column 1. Texts and files are not loaded here; run()
        // does that.
        QSqlQuery &rows = sql.run(u"SELECT id, "_s + selected_columns() + u" FROM runs"_s
                + selection.where + selection.order + u" LIMIT ? OFFSET ?"_s,
            QVariantList(selection.values) << limit << offset);
        while (rows.next())
            answer.value << StoredRun{rows.value(0).toLongLong(), run_from_row(rows, 1)};
    });
    return answer;
}

StoreAnswer<RunRecord> HistoryStore::run(qint64 id) const
{
    StoreAnswer<RunRecord> answer;
    // The three queries share one read transaction, so the record, its texts and its files come
    // from the same state of the store.
    answer.error = read([&](Statements &sql) {
        QSqlQuery &row
            = sql.run(u"SELECT "_s + selected_columns() + u" FROM runs WHERE id = ?"_s, {id});
        if (!sql.first_row(row))
            return;
        RunRecord &run = answer.value;
        run = run_from_row(row, 0);
        QSqlQuery &texts = sql.run(u"SELECT input_structure, optimised_structure, pane"
                                   " FROM run_texts WHERE run_id = ?"_s,
            {id});
        // A run without a row of texts is still given, with these fields left empty.
        if (texts.next()) {
            run.input_structure = texts.value(0).toString();
            run.optimised_structure = texts.value(1).toString();
            run.pane_text = pane_of(texts.value(2));
        }
        QSqlQuery &files = sql.run(
            u"SELECT name, size, modified FROM run_files WHERE run_id = ? ORDER BY name"_s, {id});
        while (files.next()) {
            run.files << RecordedFile{
                files.value(0).toString(), files.value(1).toLongLong(), time_of(files.value(2))};
        }
    });
    return answer;
}

StoreAnswer<QString> HistoryStore::pane_text(qint64 id) const
{
    StoreAnswer<QString> answer;
    answer.error = read([&](Statements &sql) {
        // Reads the pane without the rest of the record, and unpacks it if it was compressed.
        QSqlQuery &pane = sql.run(u"SELECT pane FROM run_texts WHERE run_id = ?"_s, {id});
        if (sql.first_row(pane))
            answer.value = pane_of(pane.value(0));
    });
    return answer;
}

StoreAnswer<RunStructures> HistoryStore::structures(qint64 id) const
{
    StoreAnswer<RunStructures> answer;
    answer.error = read([&](Statements &sql) {
        QSqlQuery &texts = sql.run(
            u"SELECT input_structure, optimised_structure FROM run_texts WHERE run_id = ?"_s, {id});
        if (!sql.first_row(texts))
            return;
        answer.value = {texts.value(0).toString(), texts.value(1).toString()};
    });
    return answer;
}

StoreError HistoryStore::remove(const QList<qint64> &ids)
{
    return write([&](Statements &sql) {
        // The foreign keys delete the run's texts and files with it, while followed jobs and batch
        // molecules stay and lose only their run_id. An id that is not there is passed over
        // without an error.
        for (qint64 id : ids)
            sql.run(u"DELETE FROM runs WHERE id = ?"_s, {id});
    });
}
