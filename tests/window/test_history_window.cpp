// The history of the real window after runs of the real xtb: what each run's record holds, a
// run opened again from it, two windows recording into one file, a record removed while its run
// goes on, and a disk too full to record on.
#include "support/files.h"
#include "support/history_files.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/history_view.h"
#include "window/trajectory_player.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

struct RecordingWindow : WindowFixture
{
    explicit RecordingWindow(const QString &data_path = {})
        : WindowFixture({}, data_path)
    {
        if (!velquin->ready())
            qFatal("the window did not start: xtb or obabel missing from the search path");
        QDir(folder.path()).mkdir(u"run"_s);
    }

    QString in_run(const QString &name) const { return folder.filePath(u"run/"_s + name); }

    // Copies the fixture into the run's folder and chooses it in the file dialog.
    void select(const QString &fixture)
    {
        QDir().mkpath(in_run(QString()));
        const QString path = in_run(fixture);
        QFile::remove(path);
        QVERIFY(QFile::copy(fixtures + u'/' + fixture, path));
        dialogs.file_answers << path;
        velquin->input().open_dialog();
    }

    void press_run(const QString &task)
    {
        write_task(task);
        widget<QPushButton>("run_button")->click();
    }

    void run_to_end(const QString &task)
    {
        press_run(task);
        QTRY_VERIFY_WITH_TIMEOUT(velquin->session().state() == RunState::Idle, xtb_timeout_ms);
    }

    // The runs recorded, newest first, each whole with its texts and files.
    QList<StoredRun> recorded() const
    {
        const HistoryStore store(history());
        QList<StoredRun> runs = store.list_runs({}, 0, 100).value;
        for (StoredRun &run : runs)
            run.record = store.run(run.id).value;
        return runs;
    }

    void show_history()
    {
        root.show();
        widget<QTabWidget>("result_tabs")->setCurrentWidget(widget<HistoryView>("history_view"));
    }
    QTableView *history_table() { return widget<QTableView>("history_table"); }
    // A label of the summary, by the name a screen reader reads.
    QLabel *summary(const QString &name)
    {
        for (auto *label : widget<QWidget>("result_summary")->findChildren<QLabel *>()) {
            if (label->accessibleName() == name)
                return label;
        }
        return nullptr;
    }
};

// xtb's own total energy, read from its output with a pattern of its own.
std::optional<double> printed_energy(const QString &pane)
{
    static const QRegularExpression line(u"\\| TOTAL ENERGY\\s+(-?\\d+\\.\\d+) Eh"_s);
    const QRegularExpressionMatch match = line.match(pane);
    return match.hasMatch() ? std::optional<double>(match.captured(1).toDouble()) : std::nullopt;
}

} // namespace

class TestHistoryWindow : public QObject
{
    Q_OBJECT

private slots:
    void records_real_runs_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("solvent");
        QTest::addColumn<bool>("stop"); // pressed once xtb has written some of its output
        QTest::addColumn<RunOutcome>("outcome");
        QTest::addColumn<int>("exit_status"); // -1: none recorded
        QTest::addColumn<QStringList>("files"); // the files the run wrote that the record names
        QTest::addColumn<QString>("formula");

        QTest::newRow("opt") << u"ethanol_obabel.xyz"_s << u"opt"_s << u"none"_s << false
                             << RunOutcome::Completed << 0
                             << QStringList{u"charges"_s, u"wbo"_s, u"xtbopt.log"_s,
                                    u"xtbopt.xyz"_s}
                             << u"C2H6O"_s;
        QTest::newRow("hess") << u"water.xyz"_s << u"hess"_s << u"water"_s << false
                              << RunOutcome::Completed << 0
                              << QStringList{u"charges"_s, u"g98.out"_s, u"vibspectrum"_s, u"wbo"_s}
                              << u"H2O"_s;
        QTest::newRow("failure") << u"water.xyz"_s << u"sp"_s << u"foo"_s << false
                                 << RunOutcome::Failed << 1 << QStringList() << u"H2O"_s;
        QTest::newRow("stop") << u"water.xyz"_s << u"md"_s << u"none"_s << true
                              << RunOutcome::Stopped << -1
                              << QStringList{u"charges"_s, u"wbo"_s, u"xtb.trj"_s} << u"H2O"_s;
    }

    void records_real_runs()
    {
        QFETCH(QString, input);
        QFETCH(QString, task);
        QFETCH(QString, solvent);
        QFETCH(bool, stop);
        QFETCH(RunOutcome, outcome);
        QFETCH(int, exit_status);
        QFETCH(QStringList, files);
        QFETCH(QString, formula);
        RecordingWindow window;
        window.select(input);
        window.combo("solvent_combo")->setCurrentText(solvent);
        window.write_task(task);
        // An MD far longer than the test, so that the stop always comes before its end.
        if (stop)
            window.widget<QPlainTextEdit>("md_text")->setPlainText(
                u"$md\ntemp= 298.15\ntime= 1000\nstep= 1\ndump= 50\n$end\n"_s);
        window.widget<QPushButton>("run_button")->click();
        if (stop) {
            // The energy xtb printed before the MD's first frame has reached the window too.
            QTRY_VERIFY_WITH_TIMEOUT(
                QFileInfo(window.in_run(u"xtb.trj"_s)).size() > 0 && printed_energy(window.pane()),
                60000);
            window.press_stop();
        }
        // The record is complete once the session is idle again: after the stop, or the export.
        QTRY_VERIFY_WITH_TIMEOUT(
            window.velquin->session().state() == RunState::Idle, xtb_timeout_ms);
        const RunReport report = window.velquin->session().report();

        const QList<StoredRun> runs = window.recorded();
        QCOMPARE(runs.size(), 1);
        const RunRecord &run = runs[0].record;
        QCOMPARE(run.outcome, outcome);
        QCOMPARE(run.exit_status, exit_status < 0 ? std::nullopt : std::optional<int>(exit_status));
        // The verdict in the window's words: the results' title, then the summary's notes.
        const QString title = window.widget<QTabWidget>("result_tabs")->tabText(1);
        QCOMPARE(u"结果 · "_s + run.verdict_text.section(u'\n', 0, 0), title);
        QCOMPARE(run.verdict_text.section(u'\n', 1), window.summary(u"警告和错误"_s)->text());

        QCOMPARE(run.request.input_file, window.in_run(input));
        QCOMPARE(run.request.task, task);
        QCOMPARE(run.request.solvent, solvent);
        QCOMPARE(run.request.command, report.command);
        QCOMPARE(run.request.cluster_profile, QString());
        QCOMPARE(run.input_structure, QString::fromUtf8(read_all(window.in_run(input))));
        QCOMPARE(run.formula, formula);
        QCOMPARE(run.started, report.started);
        QCOMPARE(run.ended, report.ended);
        QCOMPARE(run.run_folder, window.in_run(QString()).chopped(1));
        QCOMPARE(run.figures.total_energy, printed_energy(window.pane()));

        QStringList names;
        for (const RecordedFile &file : run.files) {
            names << file.name;
            // A stopped xtb may still finish a frame after the record is made.
            if (outcome == RunOutcome::Stopped)
                continue;
            const QFileInfo now(window.in_run(file.name));
            QCOMPARE(file.size, now.size());
            QCOMPARE(file.modified.toMSecsSinceEpoch(), now.lastModified().toMSecsSinceEpoch());
        }
        QCOMPARE(names, files);
        QCOMPARE(run.optimised_structure,
            files.contains(u"xtbopt.xyz"_s)
                ? QString::fromUtf8(read_all(window.in_run(u"xtbopt.xyz"_s)))
                : QString());
        // The pane from the run's first line to its end: an MD run's pane keeps what was
        // there before, and a stopped xtb's last lines may follow.
        const QString pane = HistoryStore(window.history()).pane_text(runs[0].id).value;
        QVERIFY(pane.contains(u"运行命令: xtb "_s));
        QVERIFY(window.pane().contains(pane));
        if (stop)
            QVERIFY(pane.endsWith(u"已刹车！\n"_s));
        else
            QVERIFY(window.pane().endsWith(pane));
        if (task != u"md"_s)
            QCOMPARE(pane, window.pane());
    }

    // A run refused before xtb starts is no run: nothing is recorded.
    void a_refusal_is_not_recorded()
    {
        RecordingWindow window;
        window.select(u"water.xyz"_s);
        window.widget<QLineEdit>("charge_entry")->setText(u"1"_s);
        window.run_to_end(u"sp"_s);
        QVERIFY(window.pane().contains(u"计算未开始。"_s));
        QVERIFY(window.recorded().isEmpty());
    }

    // A recorded ohess opened again, its folder as the run left it or changed since.
    void opens_a_recorded_run_data()
    {
        QTest::addColumn<QString>("change"); // to the run's folder after the run
        // The line above the views after the first, of the run's {folder}.
        QTest::addColumn<QString>("left_out");
        QTest::addColumn<int>("modes");
        QTest::addColumn<bool>("path"); // the optimisation's path plays

        QTest::newRow("as it was") << QString() << QString() << 3 << true;
        QTest::newRow("vibspectrum changed")
            << u"vibspectrum"_s
            << u"这些文件在这次运行之后改变或被删除了，不再是它的结果，没有显示：vibspectrum"_s << 0
            << true;
        QTest::newRow("path deleted")
            << u"xtbopt.log"_s
            << u"这些文件在这次运行之后改变或被删除了，不再是它的结果，没有显示：xtbopt.log"_s << 3
            << false;
        QTest::newRow("folder deleted")
            << u"folder"_s << u"运行文件夹 {folder} 已不存在：只显示历史里记下的结果。"_s << 0
            << false;
    }

    void opens_a_recorded_run()
    {
        QFETCH(QString, change);
        QFETCH(QString, left_out);
        QFETCH(int, modes);
        QFETCH(bool, path);
        RecordingWindow window;
        window.select(u"water.xyz"_s);
        window.run_to_end(u"ohess"_s);
        const QString headline = window.summary(u"结论"_s)->text();
        const QString folder = window.in_run(QString()).chopped(1);
        const qsizetype cycles = read_all(window.in_run(u"xtbopt.log"_s)).count(" energy: ");
        QVERIFY(cycles > 0);
        if (change == u"folder"_s) {
            QVERIFY(QDir(folder).removeRecursively());
        } else if (change == u"xtbopt.log"_s) {
            QVERIFY(QFile::remove(window.in_run(change)));
        } else if (!change.isEmpty()) {
            QFile file(window.in_run(change));
            QVERIFY(file.open(QIODevice::Append));
            file.write("\n");
        }
        // The results' title is set afresh by the opening.
        window.widget<QTabWidget>("result_tabs")->setTabText(1, u"结果"_s);
        window.show_history();
        window.history_table()->selectRow(0);
        window.widget<QPushButton>("open_run_button")->click();

        auto *tabs = window.widget<QTabWidget>("result_tabs");
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(tabs->tabText(1), u"结果 · "_s + headline);
        QCOMPARE(window.summary(u"结论"_s)->text(), headline);
        const QStringList origin = window.widget<QLabel>("result_origin")->text().split(u'\n');
        QVERIFY(origin[0].startsWith(u"历史记录："_s));
        QVERIFY(origin[0].endsWith(u" water.xyz（ohess，gfn2-xtb）"_s));
        QCOMPARE(
            origin.value(1), left_out.replace(u"{folder}"_s, QDir::toNativeSeparators(folder)));
        QCOMPARE(window.widget<QTableView>("modes_table")->model()->rowCount(), modes);
        // The optimised structure is the history's own copy, whatever became of the file.
        QCOMPARE(
            window.widget<QLabel>("structure_caption")->text(), u"优化后的结构（xtbopt.xyz）"_s);
        QCOMPARE(
            window.widget<TrajectoryPlayer>("trajectory_player")->frame_count(), path ? cycles : 0);
        // The summary's figures come from the record.
        QVERIFY(window.summary(u"总自由能"_s));
        // A new run shows its own results again, without the line.
        window.select(u"water.xyz"_s);
        window.run_to_end(u"sp"_s);
        QVERIFY(window.widget<QLabel>("result_origin")->isHidden());
    }

    void two_windows_record_into_one_history()
    {
        RecordingWindow first;
        RecordingWindow second(first.user_data_path);
        first.select(u"water.xyz"_s);
        second.select(u"ethanol_obabel.xyz"_s);
        first.press_run(u"sp"_s);
        second.press_run(u"sp"_s);
        for (RecordingWindow *window : {&first, &second}) {
            QTRY_VERIFY_WITH_TIMEOUT(
                window->velquin->session().state() == RunState::Idle, xtb_timeout_ms);
        }
        QStringList inputs;
        for (const StoredRun &run : first.recorded()) {
            inputs << run.record.request.input_file;
            QCOMPARE(run.record.outcome, RunOutcome::Completed);
        }
        QStringList expected{first.in_run(u"water.xyz"_s), second.in_run(u"ethanol_obabel.xyz"_s)};
        inputs.sort();
        expected.sort();
        QCOMPARE(inputs, expected);
        // Each window lists the other's run too.
        for (RecordingWindow *window : {&first, &second}) {
            window->show_history();
            QTRY_COMPARE(window->history_table()->model()->rowCount(), 2);
        }
    }

    // The user removes the record of the run that is going on: the run goes on unrecorded.
    void removing_a_run_while_it_records()
    {
        RecordingWindow window;
        window.select(u"water.xyz"_s);
        window.press_run(u"md"_s);
        window.show_history();
        QTRY_COMPARE(window.history_table()->model()->rowCount(), 1);
        QCOMPARE(window.history_table()->model()->index(0, 5).data().toString(), u"运行中"_s);
        window.history_table()->selectRow(0);
        window.dialogs.confirm_answers << true;
        window.widget<QPushButton>("remove_runs_button")->click();
        QCOMPARE(window.history_table()->model()->rowCount(), 0);
        window.press_stop();
        QTRY_VERIFY_WITH_TIMEOUT(window.velquin->session().state() == RunState::Idle, 30000);
        QVERIFY(window.recorded().isEmpty());
        QVERIFY2(!window.pane().contains(u"历史记录"_s), qPrintable(window.pane()));

        window.select(u"water.xyz"_s);
        window.run_to_end(u"sp"_s);
        QCOMPARE(window.recorded().size(), 1);
    }

    // A full disk when a run is recorded: one pane line with the system's reason, and the
    // earlier runs as they were.
    void a_full_disk_is_said_in_the_pane()
    {
        SmallDisk disk(u"1m"_s);
        if (disk.path().isEmpty())
            QSKIP("a small file system needs root");
        const QString history = disk.path() + u"/history.sqlite"_s;
        RunRecord earlier;
        earlier.request.input_file = u"/runs/earlier.xyz"_s;
        earlier.started = QDateTime::currentDateTime();
        earlier.pane_text = u"xtb's lines of the earlier run"_s;
        qint64 id = 0;
        {
            HistoryStore store(history);
            id = store.record_start(earlier).value;
        }
        RecordingWindow window(disk.path());
        QFile filler(disk.path() + u"/filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
        filler.close();

        window.select(u"water.xyz"_s);
        window.run_to_end(u"sp"_s);
        const QString line = u"无法写入历史记录 %1：No space left on device\n"_s.arg(history);
        QVERIFY2(window.pane().contains(line), qPrintable(window.pane()));
        QCOMPARE(window.pane().count(u"无法写入历史记录"_s), 1);
        QCOMPARE(window.status(), u"计算完成"_s);

        filler.remove();
        HistoryStore store(history);
        QCOMPARE(store.count_runs({}).value, 1);
        QCOMPARE(store.pane_text(id).value, earlier.pane_text);
    }
};

VELQUIN_TEST(TestHistoryWindow)
#include "test_history_window.moc"
