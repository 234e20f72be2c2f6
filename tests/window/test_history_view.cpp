// The tab "历史" over runs recorded by another window: the list read a page at a time, sorted
// and filtered, the actions on chosen runs, the comparison of energies, the export, and what the
// window says of a history file that cannot be used as it is.
#include "cluster/program_settings.h"
#include "history/history_schema.h"
#include "support/files.h"
#include "support/history_files.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/history_model.h"
#include "window/history_view.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Start of the first run in each window's list. Expected texts such as "2025-03-14 09:26" and
// "03-14 09:27" are derived from it, so changing it means changing them too.
const QDateTime first_start(QDate(2025, 3, 14), QTime(9, 26));

// A run as another window recorded it.
struct Listed
{
    // Bare name; record_of puts "/runs/" before it, and the window is expected to list the name
    // without the folder.
    QString file;
    QString formula;
    QString method = u"gfn2-xtb"_s;
    QString task = u"opt"_s;
    QString solvent = u"none"_s;
    // Left empty for a run that gave no total energy. The outcome is set apart from it, so a run
    // can be Completed and still have no energy.
    std::optional<double> energy;
    std::optional<double> free_energy;
    double seconds = 10; // from start to end
    RunOutcome outcome = RunOutcome::Completed;
    // Stands last because the lists below fill this struct by position: a field put in earlier
    // would shift their values.
    QString charge = u"0"_s;
};

// Builds the full record from the few values a test cares about. The minute is the distance from
// first_start, so runs recorded with rising minutes have different start times and a definite
// order by time.
RunRecord record_of(const Listed &run, int minute)
{
    RunRecord record;
    record.request.input_file = u"/runs/"_s + run.file;
    record.request.method = run.method;
    record.request.task = run.task;
    record.request.solvent = run.solvent;
    record.request.charge = run.charge;
    record.request.multiplicity = u"1"_s;
    record.formula = run.formula;
    record.outcome = run.outcome;
    // The verdict follows from the outcome, which is what lets the filter "失败" find the failed
    // run.
    record.verdict_text = run.outcome == RunOutcome::Completed ? u"计算完成"_s : u"计算失败"_s;
    record.figures.total_energy = run.energy;
    record.figures.free_energy = run.free_energy;
    record.started = first_start.addSecs(60 * minute);
    // Counted in milliseconds so that a fraction of a second in the run's length is kept: 30 s
    // becomes 30000 ms after the start.
    record.ended = record.started.addMSecs(qint64(run.seconds * 1000));
    record.pane_text = u"xtb's lines"_s;
    return record;
}

// Shared by many tests, which rely on its order. Listed newest first, row 0 is Aspirin (index 4)
// and row 3 is butane_gauche (index 1). The list is static and const, so a test that needs other
// values changes a copy.
const QList<Listed> &five_runs()
{
    static const QList<Listed> runs{
        {u"butane_anti.xyz"_s, u"C4H10"_s, u"gfn2-xtb"_s, u"opt"_s, u"none"_s, -13.4, -13.29, 30},
        {u"butane_gauche.xyz"_s, u"C4H10"_s, u"gfn2-xtb"_s, u"opt"_s, u"none"_s, -13.399, -13.2885,
            90},
        {u"ethanol.xyz"_s, u"C2H6O"_s, u"gfnff"_s, u"sp"_s, u"water"_s, -4.7, {}, 5},
        {u"water.xyz"_s, u"H2O"_s, u"gfn2-xtb"_s, u"hess"_s, u"none"_s, -5.07, -5.05, 2},
        {u"Aspirin.xyz"_s, u"C9H8O4"_s, u"gfn1-xtb"_s, u"opt"_s, u"none"_s, {}, {}, 4000,
            RunOutcome::Failed},
    };
    return runs;
}

// A window with the runs recorded in its history, the tab "历史" in front.
struct HistoryWindow : WindowFixture
{
    // The base class is built first, so the window already exists when the runs are recorded. The
    // inner block ends the other store's life before the window is shown. Run i starts i minutes
    // after first_start, which makes the last run given the newest.
    explicit HistoryWindow(const QList<Listed> &runs)
    {
        {
            HistoryStore other(history());
            for (int i = 0; i < runs.size(); ++i)
                ids << other.record_start(record_of(runs[i], i)).value;
        }
        root.show();
        widget<QTabWidget>("result_tabs")->setCurrentWidget(view());
    }

    HistoryView *view() { return widget<HistoryView>("history_view"); }
    QTableView *table() { return widget<QTableView>("history_table"); }
    // Reads the texts of one column from top to bottom. It sees just the rows the model has read
    // so far, so with a long list the result stops at the last page fetched.
    QStringList column(int column)
    {
        QStringList texts;
        for (int row = 0; row < table()->model()->rowCount(); ++row)
            texts << table()->model()->index(row, column).data().toString();
        return texts;
    }
    // Chooses rows as a screen reader does, through the table's accessibility interface.
    void choose(const QList<int> &rows)
    {
        // Selecting a row through the interface below adds to what is selected, so the old choice
        // has to go first. An empty list of rows therefore leaves nothing chosen.
        table()->clearSelection();
        QAccessibleTableInterface *cells
            = QAccessible::queryAccessibleInterface(table())->tableInterface();
        for (int row : rows)
            QVERIFY(cells->selectRow(row));
    }
    QPushButton *button(const char *name) { return widget<QPushButton>(name); }

    // Record ids in the order of the runs given, not of the rows shown: with five runs listed
    // newest first, row 1 belongs to ids[3].
    QList<qint64> ids;
};

} // namespace

// Qt Test calls the private slots as tests. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once for each row of it and builds a new window each
// time.
class TestHistoryView : public QObject
{
    Q_OBJECT

private slots:
    void lists_runs_a_page_at_a_time()
    {
        QList<Listed> many;
        // The number is padded to three digits, from run-000 to run-449. The highest number is the
        // newest run and so is expected at the top.
        for (int i = 0; i < 450; ++i)
            many << Listed{u"run-%1.xyz"_s.arg(i, 3, 10, QChar(u'0')), u"H2O"_s};
        HistoryWindow window(many);
        QTableView *table = window.table();
        // What the tab shows first, and little more.
        QVERIFY(table->model()->rowCount() < 100);
        QCOMPARE(window.column(HistoryModel::Molecule).first(), u"run-449.xyz（H2O）"_s);
        // Scrolling to the end reads the next page, until the list is whole.
        for (int pages = 0; pages < 50 && table->model()->canFetchMore({}); ++pages) {
            // Moving the bar to its end makes the view ask the model for more, and the events
            // processed next let it lay out the new rows and move the maximum. The limit of 50
            // rounds ends the loop even if the model keeps promising rows that don't come.
            table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(table->model()->rowCount(), 450);
        QCOMPARE(window.column(HistoryModel::Molecule).last(), u"run-000.xyz（H2O）"_s);
        QVERIFY(!table->model()->canFetchMore({}));
    }

    void sorts_and_filters_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("files"); // as listed

        const QStringList newest_first{u"Aspirin.xyz"_s, u"water.xyz"_s, u"ethanol.xyz"_s,
            u"butane_gauche.xyz"_s, u"butane_anti.xyz"_s};
        // five_runs() read backwards, since its last run started last.
        QTest::newRow("newest first")
            << int(HistoryModel::Time) << Qt::DescendingOrder << QString() << newest_first;
        QTest::newRow("molecule, any case")
            << int(HistoryModel::Molecule) << Qt::AscendingOrder << QString()
            << QStringList{u"Aspirin.xyz"_s, u"butane_anti.xyz"_s, u"butane_gauche.xyz"_s,
                   u"ethanol.xyz"_s, u"water.xyz"_s};
        // A run without an energy sorts below every energy.
        QTest::newRow("energy") << int(HistoryModel::Energy) << Qt::AscendingOrder << QString()
                                << QStringList{u"Aspirin.xyz"_s, u"butane_anti.xyz"_s,
                                       u"butane_gauche.xyz"_s, u"water.xyz"_s, u"ethanol.xyz"_s};
        // From 4000 s down through 90, 30 and 5 to 2 s. The failed run has a length like the
        // others and takes its place by it.
        QTest::newRow("longest first")
            << int(HistoryModel::Duration) << Qt::DescendingOrder << QString()
            << QStringList{u"Aspirin.xyz"_s, u"butane_gauche.xyz"_s, u"butane_anti.xyz"_s,
                   u"ethanol.xyz"_s, u"water.xyz"_s};
        QTest::newRow("file name") << int(HistoryModel::Time) << Qt::DescendingOrder << u"butane"_s
                                   << QStringList{u"butane_gauche.xyz"_s, u"butane_anti.xyz"_s};
        // Both butanes share this formula and neither has it in its file name, so the match can
        // come only from the formula. Ascending time puts the earlier run first.
        QTest::newRow("formula") << int(HistoryModel::Time) << Qt::AscendingOrder << u"C4H10"_s
                                 << QStringList{u"butane_anti.xyz"_s, u"butane_gauche.xyz"_s};
        QTest::newRow("method") << int(HistoryModel::Time) << Qt::DescendingOrder << u"gfnff"_s
                                << QStringList{u"ethanol.xyz"_s};
        QTest::newRow("task") << int(HistoryModel::Time) << Qt::DescendingOrder << u"hess"_s
                              << QStringList{u"water.xyz"_s};
        // Part of the verdict "计算失败", which record_of gives only to the run that did not complete.
        QTest::newRow("verdict") << int(HistoryModel::Time) << Qt::DescendingOrder << u"失败"_s
                                 << QStringList{u"Aspirin.xyz"_s};
        QTest::newRow("no match") << int(HistoryModel::Time) << Qt::DescendingOrder << u"benzene"_s
                                  << QStringList();
    }

    void sorts_and_filters()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QString, filter);
        QFETCH(QStringList, files);
        HistoryWindow window(five_runs());
        // Sorting comes before filtering, so the filtered list must keep the order chosen earlier.
        // The rows are read back without waiting for events: both steps have to take effect at
        // once.
        window.table()->sortByColumn(column, order);
        window.widget<QLineEdit>("history_filter")->setText(filter);
        QStringList listed;
        // A cell holds the file and the formula, as "water.xyz（H2O）". Cutting at the full-width
        // bracket leaves "water.xyz" to compare.
        for (const QString &molecule : window.column(HistoryModel::Molecule))
            listed << molecule.section(u'（', 0, 0);
        QCOMPARE(listed, files);
    }

    void shows_each_column()
    {
        // Recorded here at minutes 0 and 1, whatever their places in five_runs(). The butane run
        // is thus the older one, in the last row with the time 09:26, and the failed run is in the
        // first.
        HistoryWindow window({five_runs()[1], five_runs()[4]});
        QStringList row;
        // Place is the last of the nine columns compared. A new column put before it needs its
        // text in the expected row below.
        for (int column = 0; column <= HistoryModel::Place; ++column)
            row << window.column(column).last();
        QCOMPARE(row,
            (QStringList{u"2025-03-14 09:26"_s, u"butane_gauche.xyz（C4H10）"_s, u"gfn2-xtb"_s,
                u"opt"_s, u"none"_s, u"计算完成"_s, u"-13.399000"_s, u"1 分 30 秒"_s, u"本机"_s}));
        // 4000 s is 1 h 6 min 40 s: from an hour up the seconds are dropped and the minutes take
        // two digits. The 90 s of the other run show as minutes and seconds.
        QCOMPARE(window.column(HistoryModel::Duration).first(), u"1 时 06 分"_s);
        // A missing energy leaves the cell empty instead of showing a zero, which would read as a
        // result.
        QCOMPARE(window.column(HistoryModel::Energy).first(), QString());
    }

    // Which actions the chosen runs allow.
    void offers_actions_for_the_chosen_runs_data()
    {
        QTest::addColumn<QList<int>>("rows");
        // Opening and reusing need exactly one run, comparing at least two, removing at least one.
        // The export works on the list, so it is offered with nothing chosen.
        QTest::addColumn<QList<bool>>("offered"); // open, compare, reuse, remove, export
        QTest::newRow("none") << QList<int>{} << QList<bool>{false, false, false, false, true};
        QTest::newRow("one") << QList<int>{2} << QList<bool>{true, false, true, true, true};
        // Row 0 is the failed run without an energy. Comparing is still offered, as that depends
        // on how many runs are chosen; runs without an energy are dealt with in the comparison
        // itself.
        QTest::newRow("two") << QList<int>{0, 3} << QList<bool>{false, true, false, true, true};
        QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4}
                             << QList<bool>{false, true, false, true, true};
    }

    void offers_actions_for_the_chosen_runs()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QList<bool>, offered);
        HistoryWindow window(five_runs());
        window.choose(rows);
        QCOMPARE(window.view()->chosen_runs().size(), rows.size());
        QList<bool> enabled;
        // The names stand in the order of the flags in the data rows: open, compare, reuse,
        // remove, export.
        for (const char *name : {"open_run_button", "compare_button", "reuse_button",
                 "remove_runs_button", "export_csv_button"})
            enabled << window.button(name)->isEnabled();
        QCOMPARE(enabled, offered);
    }

    // Energies relative to the lowest, figured by hand with 1 Eh = 627.5095 kcal/mol =
    // 2625.4996 kJ/mol.
    void compares_energies_data()
    {
        QTest::addColumn<QList<Listed>>("runs");
        // A line holds ΔE in kcal/mol and kJ/mol, ΔG in the same two units, then E and G in Eh.
        // Without ΔG just three cells remain: the two ΔE and E.
        QTest::addColumn<QList<QStringList>>("cells"); // without the runs' names
        QTest::addColumn<QStringList>("names"); // the files, in the table's order
        QTest::addColumn<QString>("note");

        // ΔE 0.002 Eh = 1.255019 kcal/mol = 5.250999 kJ/mol; 0.005 Eh = 3.137548 and 13.127498;
        // the lowest G is the second run's: ΔG 0.0035 Eh = 2.196283 and 9.189249, 0.0075 Eh =
        // 4.706321 and 19.691247.
        const QList<Listed> conformers{
            {u"b.xyz"_s, u"C4H10"_s, u"gfn2-xtb"_s, u"ohess"_s, u"none"_s, -12.998, -12.9035},
            {u"c.xyz"_s, u"C4H10"_s, u"gfn2-xtb"_s, u"ohess"_s, u"none"_s, -12.995, -12.896},
            {u"a.xyz"_s, u"C4H10"_s, u"gfn2-xtb"_s, u"ohess"_s, u"none"_s, -13.0, -12.9},
        };
        // The rows go by rising total energy, not by time: a.xyz was recorded last and comes
        // first. ΔE and ΔG each have their own zero, so the run with ΔE 0.00 can show ΔG 2.20.
        QTest::newRow("conformers with free energies")
            << conformers
            << QList<QStringList>{{u"0.00"_s, u"0.00"_s, u"2.20"_s, u"9.19"_s, u"-13.000000"_s,
                                      u"-12.900000"_s},
                   {u"1.26"_s, u"5.25"_s, u"0.00"_s, u"0.00"_s, u"-12.998000"_s, u"-12.903500"_s},
                   {u"3.14"_s, u"13.13"_s, u"4.71"_s, u"19.69"_s, u"-12.995000"_s, u"-12.896000"_s}}
            << QStringList{u"a.xyz"_s, u"b.xyz"_s, u"c.xyz"_s} << QString();

        QList<Listed> one_without_g = conformers;
        // Index 1 is c.xyz. One missing value takes the ΔG and G columns away for the whole table,
        // since a lowest G among only some of the runs would mislead.
        one_without_g[1].free_energy.reset();
        QTest::newRow("one without G")
            << one_without_g
            << QList<QStringList>{{u"0.00"_s, u"0.00"_s, u"-13.000000"_s},
                   {u"1.26"_s, u"5.25"_s, u"-12.998000"_s},
                   {u"3.14"_s, u"13.13"_s, u"-12.995000"_s}}
            << QStringList{u"a.xyz"_s, u"b.xyz"_s, u"c.xyz"_s}
            << u"不是每次运行都有自由能 G（hess 或 ohess 才有），所以没有比较 ΔG。"_s;

        // Only b.xyz and c.xyz, so b.xyz becomes the zero: ΔE is 0.003 Eh = 1.882529 kcal/mol =
        // 7.876499 kJ/mol, and ΔG is still 0.0075 Eh.
        QList<Listed> mixed = conformers.mid(0, 2);
        mixed[1].method = u"gfnff"_s;
        mixed[1].solvent = u"water"_s;
        // Has neither energy, though its outcome stays Completed: the missing total energy is what
        // keeps it out of the table. Being left out, it doesn't cost the other two their ΔG.
        mixed << Listed{u"d.xyz"_s, u"C4H10"_s};
        // The warning stands beside the figures and does not replace them. It names just what
        // differs, and the count of runs left out follows on a line of its own.
        QTest::newRow("other method and solvent, one failed")
            << mixed
            << QList<QStringList>{{u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"-12.998000"_s,
                                      u"-12.903500"_s},
                   {u"1.88"_s, u"7.88"_s, u"4.71"_s, u"19.69"_s, u"-12.995000"_s, u"-12.896000"_s}}
            << QStringList{u"b.xyz"_s, u"c.xyz"_s}
            << u"注意：这些运行的计算级别、溶剂不同，比较它们的能量没有意义。\n"
               u"另有 1 次运行没有总能量（失败或停止），没有列入。"_s;

        QList<Listed> isomers = conformers.mid(0, 2);
        // A different formula means different atoms, so the total energies have no common zero;
        // the charge below is a second, separate difference. The note has to name both.
        isomers[1].formula = u"C4H8"_s;
        isomers[1].charge = u"1"_s;
        QTest::newRow("other atoms and charge")
            << isomers
            << QList<QStringList>{{u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"-12.998000"_s,
                                      u"-12.903500"_s},
                   {u"1.88"_s, u"7.88"_s, u"4.71"_s, u"19.69"_s, u"-12.995000"_s, u"-12.896000"_s}}
            << QStringList{u"b.xyz"_s, u"c.xyz"_s}
            << u"注意：这些运行的原子组成、电荷不同，比较它们的能量没有意义。"_s;

        // Runs of the same file are told apart by their time.
        QList<Listed> same_file = conformers.mid(0, 2);
        // The two runs start at minutes 0 and 1, so the names end in 09:26 and 09:27. In the rows
        // above, where the files differ, the names carry no time.
        same_file[1].file = u"b.xyz"_s;
        QTest::newRow("the same file twice")
            << same_file
            << QList<QStringList>{{u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"-12.998000"_s,
                                      u"-12.903500"_s},
                   {u"1.88"_s, u"7.88"_s, u"4.71"_s, u"19.69"_s, u"-12.995000"_s, u"-12.896000"_s}}
            << QStringList{u"b.xyz（03-14 09:26）"_s, u"b.xyz（03-14 09:27）"_s} << QString();

        // One usable run still gives a row, with zeros against itself. The note then says that two
        // are needed and also counts the run left out.
        QTest::newRow("only one with an energy")
            << QList<Listed>{conformers[0], Listed{u"d.xyz"_s, u"C4H10"_s}}
            << QList<QStringList>{{u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"-12.998000"_s,
                   u"-12.903500"_s}}
            << QStringList{u"b.xyz"_s}
            << u"至少要有两次带总能量的运行才能比较。\n"
               u"另有 1 次运行没有总能量（失败或停止），没有列入。"_s;
    }

    void compares_energies()
    {
        QFETCH(QList<Listed>, runs);
        QFETCH(QList<QStringList>, cells);
        QFETCH(QStringList, names);
        QFETCH(QString, note);
        HistoryWindow window(runs);
        QList<int> all;
        for (int row = 0; row < runs.size(); ++row)
            all << row;
        // Chosen from the top row down, newest first, which is not the order expected in the
        // comparison.
        window.choose(all);
        window.button("compare_button")->click();

        auto *table = window.widget<QTableWidget>("comparison_table");
        QVERIFY(table->isVisible());
        QCOMPARE(table->rowCount(), cells.size());
        QList<QStringList> shown;
        QStringList shown_names;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList line;
            // Starts at 1 because column 0 holds the run's name, which is compared separately.
            for (int column = 1; column < table->columnCount(); ++column)
                line << table->item(row, column)->text();
            shown << line;
            shown_names << table->item(row, 0)->text();
        }
        QCOMPARE(shown, cells);
        QCOMPARE(shown_names, names);
        auto *shown_note = window.widget<QLabel>("comparison_note");
        QCOMPARE(shown_note->text(), note);
        // With nothing to say the label is hidden, not just empty.
        QCOMPARE(shown_note->isVisible(), !note.isEmpty());

        // Copied as cells for a spreadsheet: titles, then a line a run.
        window.button("copy_comparison_button")->click();
        const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');
        // Every line ends in a line break, the last one too, so splitting gives one more, empty,
        // piece: three runs make a title line, three lines and the empty end, five in all.
        QCOMPARE(copied.size(), cells.size() + 2);
        // Only the first three titles are compared, as these are there whether or not the table
        // has ΔG.
        QCOMPARE(copied[0].split(u'\t').mid(0, 3),
            (QStringList{u"运行"_s, u"ΔE (kcal/mol)"_s, u"ΔE (kJ/mol)"_s}));
        // The first cell, the run's name, is dropped; the figures must be copied exactly as the
        // table shows them.
        for (int row = 0; row < cells.size(); ++row)
            QCOMPARE(copied[row + 1].split(u'\t').mid(1), cells[row]);
        QCOMPARE(copied.last(), QString());
    }

    // Records go after a confirmation; files on disk never do.
    void removes_records_never_files()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"xtbopt.xyz"_s);
        QVERIFY(write_file(file, "3\n\nO 0 0 0\nH 0 0 1\nH 0 1 0\n"));
        HistoryWindow window(five_runs());
        {
            // One of the runs removed wrote a file in a folder of its own.
            HistoryStore other(window.history());
            RunRecord run = other.run(window.ids[0]).value;
            // Ties the folder to the run with ids[0], which is among those removed below. Without
            // it the check that the file survives would prove little.
            run.run_folder = folder.path();
            QVERIFY(!other.record_end(window.ids[0], run));
        }
        // With five runs listed newest first these are butane_gauche and butane_anti, ids[1] and
        // ids[0].
        window.choose({3, 4});
        // One answer for each press of the button: the first refuses and must leave the five rows,
        // the second agrees.
        window.dialogs.confirm_answers << false << true;
        window.button("remove_runs_button")->click();
        QCOMPARE(window.table()->model()->rowCount(), 5);
        QCOMPARE(window.dialogs.confirmations.size(), 1);
        QCOMPARE(window.dialogs.confirmations[0].text,
            u"从历史中删除所选的 2 条记录？\n磁盘上的文件不会被删除。"_s);
        QCOMPARE(window.dialogs.confirmations[0].action, u"删除记录"_s);

        // Nothing is chosen again in between, so the refusal must have left the selection as it
        // was.
        window.button("remove_runs_button")->click();
        QCOMPARE(window.column(HistoryModel::Molecule).size(), 3);
        QVERIFY(!window.column(HistoryModel::Molecule).join(u' ').contains(u"butane"_s));
        QVERIFY(QFileInfo::exists(file));
        // Counted by a new store on the same file: the records have to be gone from the history
        // itself, not only from the table.
        QCOMPARE(HistoryStore(window.history()).count_runs({}).value, 3);
        // The selection goes with the removed rows and must not pass to the runs that move up into
        // their places.
        QVERIFY(window.view()->chosen_runs().isEmpty());
    }

    // The list as shown, sorted and filtered, whole though only a page was read.
    void exports_the_list_as_shown()
    {
        QList<Listed> runs = five_runs();
        // The comma forces quotes around this cell in the CSV; without them the name would be
        // split over two columns.
        runs[0].file = u"butane, anti.xyz"_s;
        HistoryWindow window(runs);
        // Puts butane_anti (-13.4) before butane_gauche (-13.399), the reverse of newest first, so
        // the file's order shows whether the sorting was followed.
        window.table()->sortByColumn(HistoryModel::Energy, Qt::AscendingOrder);
        window.widget<QLineEdit>("history_filter")->setText(u"C4H10"_s);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"runs.csv"_s);
        // The answer has to be in place before the press, since the click asks for the file name
        // and writes at once.
        window.dialogs.file_answers << path;
        window.button("export_csv_button")->click();

        QCOMPARE(window.dialogs.file_requests.last().title, u"导出 CSV"_s);
        const QByteArray written = read_all(path);
        // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of the
        // Chinese titles. Its three bytes are cut off before the text is compared.
        QVERIFY(written.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(written.mid(3)),
            u"时间,分子,方法,任务,溶剂,结果,能量 (Eh),耗时,位置\r\n"
            u"2025-03-14 09:26,\"butane, anti.xyz（C4H10）\",gfn2-xtb,opt,none,计算完成,"
            u"-13.400000,30.0 秒,本机\r\n"
            u"2025-03-14 09:27,butane_gauche.xyz（C4H10）,gfn2-xtb,opt,none,计算完成,"
            u"-13.399000,1 分 30 秒,本机\r\n"_s);
    }

    // Another window's run shows without a press: the list follows the file.
    void follows_another_windows_runs()
    {
        HistoryWindow window(five_runs());
        // Row 1 is water.xyz, ids[3].
        window.choose({1});
        HistoryStore other(window.history());
        // Minute 10 makes this the newest run. It goes in at the top and pushes water.xyz from row
        // 1 to row 2, so a selection kept by row number would now mean another run.
        QVERIFY(other.record_start(record_of(five_runs()[0], 10)).ok());
        // Waits with events running, as the window learns of the change on its own some time after
        // the other store has written.
        QTRY_COMPARE(window.table()->model()->rowCount(), 6);
        // The run chosen before is still the one chosen.
        QCOMPARE(window.view()->chosen_runs(), QList<qint64>{window.ids[3]});
    }

    // "用这些设置新建计算": the run's settings back in the form, and its input, as xtb got it.
    void reuses_a_runs_settings_data()
    {
        QTest::addColumn<QString>("change"); // to the input file after the run
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("profile"); // the run's cluster profile, gone since
        QTest::addColumn<QString>("note"); // in the pane, of {input} and its {copy}

        QTest::newRow("input as it was") << QString() << u"opt"_s << QString() << QString();
        // The test fills in {input} and {copy}, because both paths are known only once its folders
        // and the record's id exist.
        const QString copied
            = u"输入文件 {input} 已不存在或已改变，已把这次运行的输入结构写到 {copy}。\n"_s;
        QTest::newRow("input changed") << u"changed"_s << u"opt"_s << QString() << copied;
        QTest::newRow("input deleted") << u"deleted"_s << u"opt"_s << QString() << copied;
        QTest::newRow("md") << QString() << u"md"_s << QString() << QString();
        // The form can't select a profile that is no longer there, so the place falls back to this
        // computer and the pane says so.
        QTest::newRow("profile gone") << QString() << u"opt"_s << u"课题组"_s
                                      << u"集群配置 课题组 已不存在，运行位置设为本机。\n"_s;
    }

    void reuses_a_runs_settings()
    {
        QFETCH(QString, change);
        QFETCH(QString, task);
        QFETCH(QString, profile);
        QFETCH(QString, note);
        QTemporaryDir inputs;
        const QString input = inputs.filePath(u"water.xyz"_s);
        const QByteArray structure = "3\nwater\nO 0 0 0.12\nH 0 0.76 -0.47\nH 0 -0.76 -0.47\n";
        QVERIFY(write_file(input, structure));
        RunRecord run = record_of(five_runs()[3], 0);
        RecordedRequest &request = run.request;
        request.input_file = input;
        // The settings from here on replace those that record_of gave, so that the form can be
        // compared with values set for this test.
        request.method = u"gfnff"_s;
        request.task = task;
        request.charge = u"1"_s;
        request.multiplicity = u"2"_s;
        request.solvent = u"water"_s;
        request.convergence = u"tight"_s;
        request.molden = true;
        request.export_format = u"mol"_s;
        request.extra_arguments = u"--cycles 5"_s;
        request.md_text = task == u"md"_s ? u"$md\ntime= 5\n$end\n"_s : QString();
        request.cluster_profile = profile;
        // The record carries the structure itself, which is why the copy can be written after the
        // input file has changed or gone.
        run.input_structure = QString::fromUtf8(structure);

        HistoryWindow window({});
        const qint64 id = HistoryStore(window.history()).record_start(run).value;
        // The window started with an empty history; the run recorded by the other store has to
        // appear before it can be chosen.
        QTRY_COMPARE(window.table()->model()->rowCount(), 1);
        // Done after the recording and before the press. A changed file still exists under its old
        // path, so finding it there is not enough: its content has to be compared with the
        // recorded structure.
        if (change == u"changed"_s)
            QVERIFY(write_file(input, "1\nhelium\nHe 0 0 0\n"));
        else if (change == u"deleted"_s)
            QVERIFY(QFile::remove(input));
        window.choose({0});
        window.button("reuse_button")->click();

        QCOMPARE((QStringList{window.combo("method_combo")->currentText(),
                     window.combo("task_combo")->currentText(),
                     window.widget<QLineEdit>("charge_entry")->text(),
                     window.widget<QLineEdit>("spin_entry")->text(),
                     window.combo("solvent_combo")->currentText(),
                     window.combo("convergence_combo")->currentText(),
                     window.combo("export_combo")->currentText(),
                     window.widget<QLineEdit>("custom_entry")->text()}),
            (QStringList{u"gfnff"_s, task, u"1"_s, u"2"_s, u"water"_s, u"tight"_s, u"mol"_s,
                u"--cycles 5"_s}));
        QVERIFY(window.widget<QCheckBox>("molden_check")->isChecked());
        // isVisibleTo asks whether the frame would show with the root window, so the answer comes
        // from the form's own state.
        QCOMPARE(window.widget<QWidget>("md_frame")->isVisibleTo(&window.root), task == u"md"_s);
        if (task == u"md"_s)
            QCOMPARE(window.widget<QPlainTextEdit>("md_text")->toPlainText(), request.md_text);
        QCOMPARE(window.combo("run_location_box")->currentText(), u"本机"_s);

        // The record's id is part of the name, as in water-history-1.xyz for id 1, so copies made
        // for different runs of water.xyz don't share a name.
        const QString copy
            = QDir(window.velquin->work_dir()).filePath(u"water-history-%1.xyz"_s.arg(id));
        const QString chosen = change.isEmpty() ? input : copy;
        QCOMPARE(window.input().path(), chosen);
        // Whichever file the form now points to must hold the structure as it was when the run was
        // recorded, byte for byte.
        QCOMPARE(read_all(chosen), structure);
        note.replace(u"{input}"_s, input).replace(u"{copy}"_s, copy);
        QVERIFY2(window.pane().contains(note), qPrintable(window.pane()));
    }

    // What the pane says at start of a history that cannot be used as it is; the window works on.
    void says_how_the_history_opened_data()
    {
        QTest::addColumn<QString>("damage"); // done to the user data folder before the start
        // The pane at start, of the {history}, the {settings} file, the damaged file set {aside}
        // and the history's {folder}.
        QTest::addColumn<QString>("said");
        // Whether the store can be written to after the start. A damaged file is replaced by a new
        // history, so recording goes on; in the other two cases it does not.
        QTest::addColumn<bool>("recording");
        QTest::newRow("newer") << u"newer"_s
                               << u"历史记录 {history} 是更新版本的 Velquin 写的：这里只能查看，"
                                  u"不会记下新的运行；集群配置和跟踪的作业保存在 {settings}。\n"_s
                               << false;
        QTest::newRow("damaged") << u"damaged"_s
                                 << u"历史记录文件已损坏，已改名为 {aside}，并新建了历史记录 "
                                    u"{history}。\n"_s
                                 << true;
        QTest::newRow("no folder")
            << u"unavailable"_s
            << u"无法打开历史记录 {history}：无法打开文件（{folder}）。这次的运行不会被记下；"
               u"集群配置和跟踪的作业保存在 {settings}。\n"_s
            << false;
    }

    void says_how_the_history_opened()
    {
        QFETCH(QString, damage);
        QFETCH(QString, said);
        QFETCH(bool, recording);
        QTemporaryDir data;
        QString file = data.filePath(u"history.sqlite"_s);
        if (damage == u"newer"_s) {
            // Makes a sound history with one run first. The temporary store is gone at the end of
            // the statement, before the version is raised to one above the latest this program
            // knows.
            HistoryStore(file).record_start(record_of(five_runs()[0], 0));
            outside(file, u"PRAGMA user_version = %1"_s.arg(latest_schema_version() + 1));
        } else if (damage == u"damaged"_s) {
            // Plain text where an SQLite database is expected.
            QVERIFY(write_file(file, "runs: water, ethanol\n"));
        } else {
            // The data folder is a file.
            QVERIFY(write_file(data.filePath(u"velquin"_s), "not a folder"));
            // A path that leads through a plain file: the folder can't be created and the history
            // can't be opened.
            file = data.filePath(u"velquin/history.sqlite"_s);
        }
        // Uses the plain fixture, because the damage has to be in place before the window starts
        // and HistoryWindow records its runs only after that.
        WindowFixture window({}, QFileInfo(file).path());
        QVERIFY(window.velquin->ready());
        const HistoryStore &store = window.velquin->history();
        // The name of the file set aside is asked of the store, as it is settled only while
        // opening. {folder} keeps forward slashes, while the other paths take the platform's
        // separators.
        said.replace(u"{history}"_s, QDir::toNativeSeparators(file))
            .replace(u"{settings}"_s, QDir::toNativeSeparators(ProgramSettings().fileName()))
            .replace(u"{aside}"_s, QDir::toNativeSeparators(store.damaged_copy()))
            .replace(u"{folder}"_s, QFileInfo(file).path());
        // The whole pane is compared, so a second message at the start would fail here too.
        QCOMPARE(window.pane(), said);
        QCOMPARE(store.writable(), recording);
        if (damage == u"newer"_s) {
            // Its runs are listed all the same.
            window.root.show();
            // The tab "历史" by its position; moving the tabs means changing this number.
            window.widget<QTabWidget>("result_tabs")->setCurrentIndex(2);
            QCOMPARE(window.widget<QTableView>("history_table")->model()->rowCount(), 1);
        }
    }
};

// The moc file has to be included after this, because a class with Q_OBJECT declared in a source
// file gets its meta-object code that way.
VELQUIN_TEST(TestHistoryView)
#include "test_history_view.moc"
