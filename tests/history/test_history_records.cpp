/*
 * Checks that HistoryStore gives back what was put into it, and that it lists, filters and removes
 * runs correctly. Recorded xtb outputs become records through started_record and ended_record, go
 * in with record_start and record_end, and are read back by run, pane_text, structures and
 * list_runs. Listing and removal use small records made by hand with finished, whose few numbers
 * fix the expected orders. Each test that needs a store opens a new one in its own temporary
 * folder, and one test checks the reader's figures without a store.
 */
#include "history/history_store.h"
#include "real_runs.h"
#include "support/registered_test.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace xtb_output_text;

// These types serve as columns of the data tables, which store their cells as QVariant.
Q_DECLARE_METATYPE(RealRun)
Q_DECLARE_METATYPE(RunOutcome)
Q_DECLARE_METATYPE(RunListQuery)

namespace {

// The 589 milliseconds matter: a store that kept whole seconds would give back a different time
// and fail the comparisons.
const QDateTime start_time = QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53, 589));

// Sets the first four fields of a RealRun; the rest keep their defaults until a data row fills
// them.
RealRun water_run(const QString &output, const QString &task, const RunEnd &end)
{
    return {output, task, recorded_path(u"water.xyz"_s), end};
}

// A run finished in its own time, with the file name given.
RunRecord finished(const QString &input_file, const QString &formula, const QString &method,
    double energy, int minutes_after_start)
{
    // The minutes serve twice, as the delay of the start and, in seconds, as the duration. With 4
    // the run starts at 09:30:53.589 and lasts 4 seconds, so a later run is also a longer one.
    RunRecord run;
    run.request.input_file = input_file;
    run.request.method = method;
    run.request.task = u"opt"_s;
    run.formula = formula;
    run.outcome = RunOutcome::Completed;
    run.verdict_text = u"计算完成"_s;
    run.figures.total_energy = energy;
    run.started = start_time.addSecs(60 * minutes_after_start);
    run.ended = run.started.addSecs(minutes_after_start);
    return run;
}

// Keeps the order of the list and drops the folders, so that a test can compare an order with a
// few short names.
QStringList input_names(const QList<StoredRun> &runs)
{
    QStringList names;
    for (const StoredRun &run : runs)
        names << QFileInfo(run.record.request.input_file).fileName();
    return names;
}

} // namespace

class TestHistoryRecords : public QObject
{
    Q_OBJECT

private slots:
    void keeps_real_runs_whole_data()
    {
        QTest::addColumn<RealRun>("run");
        QTest::addColumn<RunOutcome>("outcome");
        QTest::addColumn<QString>("formula");
        // A figure as xtb printed it in the run's output, with the field that holds it.
        QTest::addColumn<QString>("figure");
        QTest::addColumn<double>("printed");

        // The ends of a run come from exited: 0 for a run that completed, 1 for the failure, and 1
        // with true for the stopped one.
        RealRun opt{u"opt_ethanol.out"_s, u"opt"_s, xtb_input(u"ethanol.xyz"_s), exited(0)};
        opt.optimised = u"ethanol_opt/xtbopt.xyz"_s;
        opt.written = u"ethanol_opt"_s;
        QTest::newRow("opt") << opt << RunOutcome::Completed << u"C2H6O"_s << u"energy"_s
                             << -11.394338548958;
        RealRun ohess = water_run(u"ohess_water.out"_s, u"ohess"_s, exited(0));
        ohess.written = u"water_ohess"_s;
        QTest::newRow("ohess") << ohess << RunOutcome::Completed << u"H2O"_s << u"free energy"_s
                               << -5.068059103632;
        RealRun md = water_run(u"md_water.out"_s, u"md"_s, exited(0));
        md.written = u"water_md"_s;
        md.md_input = u"water_md/md.inp"_s;
        QTest::newRow("md") << md << RunOutcome::Completed << u"H2O"_s << u"mean temperature"_s
                            << 300.52228406215363;
        // The charge is not a number, matching the recorded output of a run that failed. The
        // figure is left empty, which tells the test that there is none to compare.
        RealRun failure = water_run(u"sp_water_bad_charge.out"_s, u"sp"_s, exited(1));
        failure.charge = u"x"_s;
        QTest::newRow("failure") << failure << RunOutcome::Failed << u"H2O"_s << QString() << 0.0;
        // The exit code is 1 as in the failure above, so the code alone cannot decide the outcome;
        // the true beside it has to make this run Stopped and not Failed.
        RealRun stop{
            u"md_ethanol_stopped.out"_s, u"md"_s, xtb_input(u"ethanol.xyz"_s), exited(1, true)};
        QTest::newRow("stop") << stop << RunOutcome::Stopped << u"C2H6O"_s << u"energy"_s
                              << -11.393368395698;
    }

    // Each field as it went in comes back, at the start and at the end, and the list shows the
    // run without its texts and files.
    void keeps_real_runs_whole()
    {
        QFETCH(RealRun, run);
        QFETCH(RunOutcome, outcome);
        QFETCH(QString, formula);
        QFETCH(QString, figure);
        QFETCH(double, printed);
        QTemporaryDir folder;
        HistoryStore store(folder.filePath(u"history.sqlite"_s));
        QCOMPARE(store.state(), StoreState::Ready);

        const RunRecord start = started_record(run, start_time);
        QCOMPARE(start.formula, formula);
        const StoreAnswer<qint64> id = store.record_start(start);
        QVERIFY(id.ok());
        // Read back before the end is recorded, because a run whose program dies has nothing but
        // this first record.
        QCOMPARE(store.run(id.value).value, start);

        // Built on the start record, so that the end is compared with everything the start had
        // already set.
        const RunRecord end = ended_record(run, start, start_time.addSecs(3));
        QCOMPARE(end.outcome, outcome);
        // Ties the names in the data table to the fields. A name missing here makes at() throw, so
        // a new figure in the table needs an entry.
        const std::map<QString, std::optional<double>> figures{
            {u"energy"_s, end.figures.total_energy},
            {u"free energy"_s, end.figures.free_energy},
            {u"mean temperature"_s, end.figures.md_mean_temperature},
        };
        // An empty optional is unequal to any number, so a figure that was not read fails here
        // instead of passing as 0.
        if (!figure.isEmpty())
            QCOMPARE(figures.at(figure), printed);
        // record_end returns the error itself, which is false when nothing went wrong.
        QVERIFY(!store.record_end(id.value, end));
        QCOMPARE(store.run(id.value).value, end);
        QCOMPARE(store.pane_text(id.value).value, end.pane_text);
        QCOMPARE(store.structures(id.value).value.input, end.input_structure);
        QCOMPARE(store.structures(id.value).value.optimised, end.optimised_structure);

        const StoreAnswer<QList<StoredRun>> listed = store.list_runs({}, 0, 10);
        QVERIFY(listed.ok());
        QCOMPARE(listed.value.size(), 1);
        QCOMPARE(listed.value[0].id, id.value);
        // The expected list entry is the full record with the four large parts emptied. Code that
        // works from a list has to ask run, pane_text or structures for them, and a further field
        // left out of the list must be cleared here as well.
        RunRecord summary = end;
        summary.input_structure.clear();
        summary.optimised_structure.clear();
        summary.pane_text.clear();
        summary.files.clear();
        QCOMPARE(listed.value[0].record, summary);
    }

    void keeps_long_panes_compressed_data()
    {
        QTest::addColumn<int>("copies"); // of a real output, one after another
        QTest::addColumn<bool>("earlier_blob"); // written compressed, as earlier programs did
        QTest::addColumn<QString>("stored_as");
        QTest::newRow("a short pane") << 1 << false << u"text"_s;
        // The rows depend on the length of the recorded output: one copy has to stay below the
        // limit and three have to pass it. Keep that in mind when replacing the recording.
        QTest::newRow("a pane over 64 KiB") << 3 << false << u"blob"_s;
        QTest::newRow("a short pane an earlier program compressed") << 1 << true << u"blob"_s;
    }

    // Short panes are kept as they are, long ones compressed; either comes back whole.
    void keeps_long_panes_compressed()
    {
        QFETCH(int, copies);
        QFETCH(bool, earlier_blob);
        QFETCH(QString, stored_as);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"history.sqlite"_s);
        HistoryStore store(path);
        const RealRun opt{u"opt_ethanol.out"_s, u"opt"_s, xtb_input(u"ethanol.xyz"_s), exited(0)};
        RunRecord end = ended_record(opt, started_record(opt, start_time), start_time.addSecs(3));
        end.pane_text = end.pane_text.repeated(copies);
        const StoreAnswer<qint64> id = store.record_start(end);
        // Records the same texts again under the same id, so what is looked at below is the pane
        // as record_end left it.
        QVERIFY(!store.record_end(id.value, end));
        {
            // A connection with a name of its own looks at the table directly, past the store,
            // since the store's answers are the same for either way of storing.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"look"_s);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            if (earlier_blob) {
                // Needs no WHERE, as the table holds the texts of this one run.
                query.prepare(u"UPDATE run_texts SET pane = ?"_s);
                // qCompress puts the length of the text before the zlib data. The row is
                // overwritten while the store is open, so the reads at the end must recognise a
                // compressed pane by what is stored, not by its length.
                query.addBindValue(qCompress(end.pane_text.toUtf8(), 1));
                QVERIFY(query.exec());
            }
            QVERIFY(query.exec(u"SELECT typeof(pane), length(pane) FROM run_texts"_s));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), stored_as);
            // For a blob length() counts bytes, for a text it counts characters, so the size is
            // compared for blobs alone. Less than half shows that the bytes really are compressed
            // and not just stored as a blob.
            if (stored_as == u"blob"_s)
                QVERIFY(query.value(1).toLongLong() < end.pane_text.toUtf8().size() / 2);
        }
        // Stands after the block because the connection and its query must be destroyed first; Qt
        // warns that a connection is still in use otherwise.
        QSqlDatabase::removeDatabase(u"look"_s);
        // Both ways to the text are tried, as each has to undo the compression.
        QCOMPARE(store.pane_text(id.value).value, end.pane_text);
        QCOMPARE(store.run(id.value).value.pane_text, end.pane_text);
    }

    // The figures of a run are those that its output gave: each checked against what xtb
    // printed in the recorded output.
    void takes_the_figures_xtb_printed()
    {
        // Every output gets a reader of its own, so no figure of one run can carry over into the
        // next.
        XtbOutputReader ohess;
        ohess.feed_text(xtb_output_text::pane_text(u"ohess_water.out"_s));
        const RunFigures water = run_figures(ohess.result());
        QCOMPARE(water.total_energy, -5.070544134493);
        QCOMPARE(water.gradient_norm, 0.000716541113);
        QCOMPARE(water.homo_lumo_gap, 14.373036862464);
        QCOMPARE(water.zero_point_energy, 0.020104561061);
        QCOMPARE(water.enthalpy, -5.046658586105);
        QCOMPARE(water.free_energy, -5.068059103632);
        // A count of 0 is a result: the wavenumbers were calculated and none is imaginary. The
        // optimisation further down has no such calculation, and its count must be empty instead.
        QCOMPARE(water.imaginary_count, 0);
        QCOMPARE(water.optimisation_converged, true);
        QVERIFY(!water.md_mean_temperature);

        XtbOutputReader planar;
        planar.feed_text(xtb_output_text::pane_text(u"ohess_ammonia_planar.out"_s));
        const RunFigures ammonia = run_figures(planar.result());
        // Flat ammonia is the saddle point between its two pyramids, so one wavenumber is
        // imaginary; xtb prints it as a negative number.
        QCOMPARE(ammonia.imaginary_count, 1);
        QCOMPARE(ammonia.lowest_wavenumber, -970.78);

        XtbOutputReader opt;
        opt.feed_text(xtb_output_text::pane_text(u"opt_ethanol.out"_s));
        const RunFigures ethanol = run_figures(opt.result());
        QCOMPARE(ethanol.optimisation_converged, true);
        QCOMPARE(ethanol.optimisation_cycles, 6);
        QVERIFY(!ethanol.free_energy);
        QVERIFY(!ethanol.imaginary_count);

        XtbOutputReader md;
        md.feed_text(xtb_output_text::pane_text(u"md_water.out"_s));
        const RunFigures water_md = run_figures(md.result());
        QCOMPARE(water_md.md_mean_temperature, 300.52228406215363);
        QCOMPARE(water_md.md_target_temperature, 298.15);
        QCOMPARE(water_md.md_planned_ps, 2.0);
        // The simulated time is kept apart from the planned one: this run covers 1.6 of 2.0 ps.
        QCOMPARE(water_md.md_simulated_ps, 1.6);
        QVERIFY(!water_md.optimisation_converged);
    }

    // A cluster job goes through its steps before it ends; the job id arrives with sbatch's
    // answer and stays through later steps.
    void follows_a_cluster_job_through_its_steps()
    {
        QTemporaryDir folder;
        HistoryStore store(folder.filePath(u"history.sqlite"_s));
        // The last field is the state word that the cluster reports, here together with an exit
        // code of 0.
        const RealRun job{u"opt_ethanol.out"_s, u"opt"_s, xtb_input(u"ethanol.xyz"_s),
            {RunEnd::Kind::Exited, 0, false, {}, u"COMPLETED"_s}};
        RunRecord record = started_record(job, start_time);
        // A name with a space and Chinese characters, which has to come back unchanged within the
        // record.
        record.request.cluster_profile = u"课题组 cluster"_s;
        record.outcome = RunOutcome::Submitted;
        const qint64 id = store.record_start(record).value;

        QVERIFY(!store.record_state(id, RunOutcome::Queued, u"4711"_s));
        QCOMPARE(store.run(id).value.request.job_id, u"4711"_s);
        QCOMPARE(store.run(id).value.outcome, RunOutcome::Queued);
        for (RunOutcome step : {RunOutcome::Running, RunOutcome::Fetched}) {
            // Called without a job id, which must mean that the stored one is kept, not that it is
            // cleared.
            QVERIFY(!store.record_state(id, step));
            QCOMPARE(store.run(id).value.outcome, step);
            QCOMPARE(store.run(id).value.request.job_id, u"4711"_s);
        }
        // The store learned the id through record_state, while this local copy did not. It is set
        // here so that the end record made from the copy carries it too.
        record.request.job_id = u"4711"_s;
        const RunRecord end = ended_record(job, record, start_time.addSecs(600));
        QVERIFY(!store.record_end(id, end));
        QCOMPARE(store.run(id).value, end);
        QCOMPARE(end.outcome, RunOutcome::Completed);
    }

    void names_what_it_cannot_find_data()
    {
        QTest::addColumn<int>("call");
        // Each number is an index into the array of calls in the test, so the bound has to change
        // together with that array.
        for (int call = 0; call < 5; ++call)
            QTest::addRow("call %d", call) << call;
    }

    // A key that names no run leaves the store as it was and says so.
    void names_what_it_cannot_find()
    {
        QFETCH(int, call);
        QTemporaryDir folder;
        HistoryStore store(folder.filePath(u"history.sqlite"_s));
        const RunRecord kept = finished(u"/d/a.xyz"_s, u"H2O"_s, u"gfn2"_s, -5.07, 1);
        const qint64 id = store.record_start(kept).value;
        // The store holds a single run, so the id after it names none.
        const qint64 missing = id + 1;
        // The calls are wrapped up and not yet made; each data row runs just one of them, against
        // a store of its own.
        const std::function<StoreError()> calls[] = {
            [&] { return store.record_end(missing, kept); },
            [&] { return store.record_state(missing, RunOutcome::Queued); },
            [&] { return store.run(missing).error; },
            [&] { return store.pane_text(missing).error; },
            [&] { return store.structures(missing).error; },
        };
        QCOMPARE(calls[call]().kind, StoreError::Kind::NotFound);
        // The failed call must not have touched the run that does exist, nor added a row for the
        // missing id.
        QCOMPARE(store.run(id).value, kept);
        QCOMPARE(store.count_runs({}).value, 1);
    }

    void lists_runs_a_page_at_a_time_data()
    {
        QTest::addColumn<RunListQuery>("query");
        QTest::addColumn<QStringList>("names");

        const auto query = [](const QString &filter, RunOrder order_by, Qt::SortOrder order) {
            return RunListQuery{filter, order_by, order};
        };
        QTest::newRow("newest first")
            << RunListQuery() << QStringList{u"d.xyz"_s, u"c_1.xyz"_s, u"b.xyz"_s, u"a.xyz"_s};
        // The energies are a -6, b -4, c_1 -7 and d -5, so the lowest comes first: c_1, a, d, b.
        QTest::newRow("by energy") << query({}, RunOrder::Energy, Qt::AscendingOrder)
                                   << QStringList{u"c_1.xyz"_s, u"a.xyz"_s, u"d.xyz"_s, u"b.xyz"_s};
        // The expected order follows the file names. Formulas would put b and d first, both being
        // C2H6O.
        QTest::newRow("by molecule, ties by order of recording") << query({}, RunOrder::Molecule,
            Qt::AscendingOrder) << QStringList{u"a.xyz"_s, u"b.xyz"_s, u"c_1.xyz"_s, u"d.xyz"_s};
        QTest::newRow("by duration, longest first") << query({}, RunOrder::Duration,
            Qt::DescendingOrder) << QStringList{u"d.xyz"_s, u"c_1.xyz"_s, u"b.xyz"_s, u"a.xyz"_s};
        // The filter is in lower case and the formula C2H6O is not; the next row tries the reverse
        // with a method. Case must not matter in either.
        QTest::newRow("formula") << query(u"c2h6"_s, RunOrder::Started, Qt::AscendingOrder)
                                 << QStringList{u"b.xyz"_s, u"d.xyz"_s};
        QTest::newRow("method") << query(u"GFNFF"_s, RunOrder::Started, Qt::DescendingOrder)
                                << QStringList{u"c_1.xyz"_s};
        QTest::newRow("verdict") << query(u"未收敛"_s, RunOrder::Started, Qt::DescendingOrder)
                                 << QStringList{u"d.xyz"_s};
        // In SQL's LIKE an underscore stands for any one character. Taken that way, "c_" would
        // also match the "C2" of C2H6O and bring in b and d.
        QTest::newRow("file name, LIKE's signs as themselves")
            << query(u"c_"_s, RunOrder::Started, Qt::DescendingOrder) << QStringList{u"c_1.xyz"_s};
        // All four files lie in /runs, so a filter that looked at whole paths would list every one
        // of them.
        QTest::newRow("folders are not matched")
            << query(u"runs"_s, RunOrder::Started, Qt::DescendingOrder) << QStringList();
    }

    void lists_runs_a_page_at_a_time()
    {
        QFETCH(RunListQuery, query);
        QFETCH(QStringList, names);
        QTemporaryDir folder;
        HistoryStore store(folder.filePath(u"history.sqlite"_s));
        RunRecord d = finished(u"/runs/d.xyz"_s, u"C2H6O"_s, u"gfn2"_s, -5.0, 4);
        // Makes d the one run whose verdict contains the words that the verdict row searches for.
        d.outcome = RunOutcome::NotConverged;
        d.verdict_text = u"计算完成（未收敛）"_s;
        for (const RunRecord &run : {finished(u"/runs/a.xyz"_s, u"H2O"_s, u"gfn2"_s, -6.0, 1),
                 finished(u"/runs/b.xyz"_s, u"C2H6O"_s, u"gfn1"_s, -4.0, 2),
                 finished(u"/runs/c_1.xyz"_s, u"CH4"_s, u"gfnff"_s, -7.0, 3), d}) {
            QVERIFY(store.record_start(run).ok());
        }
        // The count takes the same query as the list but no page, so it gives the number of all
        // matches.
        QCOMPARE(store.count_runs(query).value, names.size());
        // The last two arguments are the offset and the limit; 10 leaves room for all four runs.
        // With a single match the second page below is empty, and the sum still holds.
        QCOMPARE(input_names(store.list_runs(query, 0, 10).value), names);
        // Pages of two put together give the whole list.
        QCOMPARE(input_names(store.list_runs(query, 0, 2).value)
                + input_names(store.list_runs(query, 2, 2).value),
            names);
    }

    void refuses_a_record_without_its_start()
    {
        QTemporaryDir folder;
        HistoryStore store(folder.filePath(u"history.sqlite"_s));
        RunRecord run = finished(u"/d/a.xyz"_s, u"H2O"_s, u"gfn2"_s, -5.0, 1);
        // A null time stands for a run that never started. The store has to answer with an error
        // and leave no row behind.
        run.started = QDateTime();
        QCOMPARE(store.record_start(run).error.kind, StoreError::Kind::Failed);
        QCOMPARE(store.count_runs({}).value, 0);
    }

    // Removing forgets the runs with their texts and files, and nothing else.
    void removes_runs()
    {
        QTemporaryDir folder;
        HistoryStore store(folder.filePath(u"history.sqlite"_s));
        QSignalSpy changed(&store, &HistoryStore::changed);
        RunRecord with_files = finished(u"/d/a.xyz"_s, u"H2O"_s, u"gfn2"_s, -5.0, 1);
        with_files.files << RecordedFile{u"xtbopt.xyz"_s, 120, start_time};
        with_files.pane_text = u"normal termination of xtb\n"_s;
        // The same record goes in three times, so only the ids tell the runs apart, and a removal
        // that went by content would take the second one too.
        const qint64 first = store.record_start(with_files).value;
        const qint64 second = store.record_start(with_files).value;
        const qint64 third = store.record_start(with_files).value;
        QCOMPARE(changed.size(), 3);

        // The last id names no run. Unlike record_end, remove is expected to pass over it without
        // an error and still remove the others.
        QVERIFY(!store.remove({first, third, third + 1}));
        // One signal for the whole call, not one for each run removed.
        QCOMPARE(changed.size(), 4);
        QCOMPARE(store.count_runs({}).value, 1);
        // Compares the full record, so the texts and files of the run that stays must have
        // survived the removal of its twins.
        QCOMPARE(store.run(second).value, with_files);
        QCOMPARE(store.pane_text(first).error.kind, StoreError::Kind::NotFound);
        QCOMPARE(store.structures(third).error.kind, StoreError::Kind::NotFound);
    }
};

VELQUIN_TEST(TestHistoryRecords)
#include "test_history_records.moc"
