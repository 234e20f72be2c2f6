// The "结果" tab fed by values read from files recorded from the real xtb: what each page shows
// of the input, of a run's files and of an MD being written.
#include "calc/run_results.h"
#include "calc/xtb_output_reader.h"
#include "calc/xtb_output_text.h"
#include "support/recorded.h"
#include "support/recorded_results.h"
#include "support/registered_test.h"
#include "support/scripted_dialogs.h"
#include "window/convergence_chart.h"
#include "window/result_summary.h"
#include "window/results_panel.h"
#include "window/structure_view.h"
#include "window/trajectory_player.h"

#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Verdict words with no details, for tests in which the wording of the verdict does not matter.
const VerdictWords finished{u"计算完成"_s, {}, {}, u"计算完成"_s, {}};

// What xtb's recorded output `name` tells the reader: its events and its result.
struct Read
{
    QList<XtbEvent> events;
    XtbResult result;
};

Read read_output(const QString &text)
{
    // The whole text goes in as one piece, and result() is asked for afterwards, when the reader
    // has seen all of it.
    XtbOutputReader reader;
    const QList<XtbEvent> events = reader.feed_text(text);
    return {events, reader.result()};
}

Read read_output_of(const QString &name)
{
    return read_output(xtb_output_text::pane_text(name));
}

// The row of the modes table that is selected; -1 for none.
int selected_row(QTableView *table)
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

} // namespace

// The panel shown in a window of its own. Outside the file's namespace: the test class holds it.
struct ResultsPanelWindow
{
    ResultsPanelWindow()
    {
        // The pixel limits in the_whole_summary_shows_above_the_chart() depend on this size.
        panel.resize(700, 650);
        panel.show();
    }

    // Finds a widget of the panel by object name and type. A wrong name or type ends the test
    // program through qFatal(), so callers use the pointer without a check; renaming an object in
    // the panel means renaming it here.
    template <typename T> T *widget(const char *name)
    {
        auto *found = panel.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no widget named %s", name);
        return found;
    }
    QString text(const char *label) { return widget<QLabel>(label)->text(); }
    StructureView *view() { return widget<StructureView>("structure_view"); }
    TrajectoryPlayer *player() { return widget<TrajectoryPlayer>("trajectory_player"); }
    QTableView *modes() { return widget<QTableView>("modes_table"); }
    QPushButton *displaced() { return widget<QPushButton>("displaced_input_button"); }
    // The player shows on the structure page.
    bool player_shown() { return player()->isVisibleTo(widget<QWidget>("structure_panel")); }

    // Must stay declared before panel: members are built in this order and destroyed in reverse,
    // and the panel is constructed with a reference to dialogs.
    ScriptedDialogs dialogs;
    ResultsPanel panel{dialogs};
};

// The slots drive the panel by the calls of a run: begin_run(), then on_event() and on_md_frames()
// while it goes on, then show_result(). Tests that need just the final state start with
// show_result(). Each test, and each data row, gets its own ResultsPanelWindow, so no state passes
// between them.
class TestResultsPanel : public QObject
{
    Q_OBJECT

private slots:
    void shows_the_chosen_input_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("atoms");
        QTest::addColumn<QString>("caption");

        QTest::newRow("readable") << u"ethanol_obabel.xyz"_s << 9 << u"输入结构：input.xyz"_s;
        // The contents of a PDB file under the name input.xyz: no atoms are shown, and the caption
        // gives the reason with the offending first line.
        QTest::newRow("unreadable")
            << u"water.pdb"_s << 0
            << u"无法显示 input.xyz：第1行应是原子数，却是“COMPND water.pdb”"_s;
    }

    void shows_the_chosen_input()
    {
        QFETCH(QString, fixture);
        QFETCH(int, atoms);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"input.xyz"_s);
        // Each fixture is copied to the same file name, so the captions can be written out with
        // input.xyz.
        QVERIFY(write_file(path, recorded(fixture)));
        ResultsPanelWindow window;

        window.panel.show_input(u"input.xyz"_s, read_structure(path));

        QCOMPARE(window.view()->shown_molecule().atoms.size(), atoms);
        QTEST(window.text("structure_caption"), "caption");
        if (atoms > 0) {
            // The first atom is painted where the view says it is, not left white.
            const QImage picture = window.view()->grab().toImage();
            // The view answers in logical coordinates, while the grabbed picture is in device
            // pixels. At a ratio of 2, the point (100, 80) is the pixel (200, 160).
            const QPoint at
                = window.view()->atom_on_screen(0).toPoint() * picture.devicePixelRatio();
            QVERIFY(picture.pixelColor(at) != QColor(Qt::white));
        }
    }

    void an_optimisation_shows_its_structure_and_path_data()
    {
        QTest::addColumn<XtbResult::Optimisation>("optimisation");
        QTest::addColumn<QString>("caption");

        // Both rows show the same recorded files. The caption differs through the optimisation
        // state in the result alone.
        QTest::newRow("converged")
            << XtbResult::Optimisation::Converged << u"优化后的结构（xtbopt.xyz）"_s;
        QTest::newRow("not converged") << XtbResult::Optimisation::NotConverged
                                       << u"优化未收敛：最后一步的结构（xtbopt.xyz）"_s;
    }

    void an_optimisation_shows_its_structure_and_path()
    {
        QFETCH(XtbResult::Optimisation, optimisation);
        ResultsPanelWindow window;
        window.panel.begin_run();
        XtbResult result;
        result.optimisation = optimisation;

        window.panel.show_result(finished, result, results_of(u"ethanol_opt"_s));

        QTEST(window.text("structure_caption"), "caption");
        QCOMPARE(window.view()->shown_molecule(), recorded_molecule(u"ethanol_opt/xtbopt.xyz"_s));
        QVERIFY(window.player_shown());
        // Frames count from 0, so 5 is the last of the 6: the player starts at the end of the
        // path, where the structure comes from xtbopt.xyz.
        QCOMPARE(window.player()->frame_count(), 6);
        QCOMPARE(window.player()->current_frame(), 5);

        // Moving the slider switches the view from the final structure to a frame of the log, and
        // the caption must name the new source.
        window.player()->findChild<QSlider *>()->setValue(0);
        QCOMPARE(window.text("structure_caption"), u"优化路径（xtbopt.log）"_s);
        QCOMPARE(window.view()->shown_molecule(),
            recorded_frames(u"ethanol_opt/xtbopt.log"_s).first().molecule);
        // Nothing of a Hessian in this run.
        QCOMPARE(window.modes()->model()->rowCount(), 0);
        QVERIFY(window.displaced()->isHidden());
    }

    void choosing_a_mode_swings_it_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("displaced_offered");

        // Row 0 is mode 7, so a row's mode number is the row plus 7. Water's three vibrations are
        // modes 7 to 9, which makes row 2 the last.
        QTest::newRow("imaginary mode of a saddle point")
            << u"ammonia_planar_ohess"_s << 0 << u"模式 7：-970.78 cm⁻¹（虚频）"_s << true;
        QTest::newRow("bending of water")
            << u"water_ohess"_s << 0 << u"模式 7：1540.99 cm⁻¹"_s << false;
        QTest::newRow("last mode of water")
            << u"water_ohess"_s << 2 << u"模式 9：3646.08 cm⁻¹"_s << false;
    }

    void choosing_a_mode_swings_it()
    {
        QFETCH(QString, fixture);
        QFETCH(int, row);
        QFETCH(bool, displaced_offered);
        ResultsPanelWindow window;
        const RunResults files = results_of(fixture);
        // No mode is selected yet: the view holds the molecule at rest until selectRow() below.
        window.panel.show_result(finished, {}, files);
        auto *mode_view = window.widget<StructureView>("mode_view");
        QCOMPARE(mode_view->shown_molecule(), files.vibrating);
        QVERIFY(!mode_view->is_playing_mode());

        // Playing starts with the selection, but the atoms move later, from the event loop. That
        // is why the check for movement below is a QTRY_VERIFY, which keeps processing events
        // until it holds.
        window.modes()->selectRow(row);

        QVERIFY(mode_view->is_playing_mode());
        QTEST(window.text("mode_caption"), "caption");
        // The atoms leave their places along the mode.
        QTRY_VERIFY(mode_view->shown_molecule() != files.vibrating);
        QCOMPARE(window.displaced()->isHidden(), !displaced_offered);
    }

    // Whatever the user does, the mode that swings is the row selected, and the line above the
    // motion names it; with no row selected nothing swings.
    void the_mode_view_and_the_table_agree_data()
    {
        QTest::addColumn<int>("selected_before"); // -1: none
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("selected_after");

        // Six actions from two starting states give twelve rows. Each expects the selected row
        // afterwards, -1 for none.
        for (const int before : {-1, 1}) {
            const char *state = before < 0 ? "no row selected" : "row 2 selected";
            QTest::addRow("%s, a row chosen", state) << before << u"choose row 1"_s << 0;
            QTest::addRow("%s, the selection cleared", state) << before << u"clear"_s << -1;
            // A table taking the focus makes a row current without selecting it.
            QTest::addRow("%s, the table takes the focus", state) << before << u"focus"_s << before;
            // With nothing selected, -1 + 1 = 0 and the arrow picks the first row; from row 1 it
            // goes to row 2.
            QTest::addRow("%s, the down arrow", state) << before << u"down"_s << before + 1;
            QTest::addRow("%s, another run's modes", state) << before << u"new modes"_s << -1;
            QTest::addRow("%s, the next run begins", state) << before << u"new run"_s << -1;
        }
    }

    void the_mode_view_and_the_table_agree()
    {
        QFETCH(int, selected_before);
        QFETCH(QString, action);
        QFETCH(int, selected_after);
        ResultsPanelWindow window;
        window.panel.show_result(finished, {}, results_of(u"ammonia_planar_ohess"_s));
        QTableView *table = window.modes();
        auto *mode_view = window.widget<StructureView>("mode_view");
        if (selected_before >= 0)
            table->selectRow(selected_before);

        if (action == u"choose row 1"_s) {
            table->selectRow(0);
        } else if (action == u"clear"_s) {
            table->clearSelection();
        } else if (action == u"focus"_s) {
            // The event is sent straight to the table, so the test does not depend on the platform
            // giving the window real focus.
            QFocusEvent focus_in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(table, &focus_in);
        } else if (action == u"down"_s) {
            QTest::keyClick(table, Qt::Key_Down);
        } else if (action == u"new modes"_s) {
            // A second result with no begin_run() in between: the old selection must not carry
            // over to the new run's rows.
            window.panel.show_result(finished, {}, results_of(u"water_ohess"_s));
        } else {
            // Stands for "new run". An action misspelt in the data would land here too.
            window.panel.begin_run();
        }

        QCOMPARE(selected_row(table), selected_after);
        // The view plays exactly when a row is selected, whichever action led there.
        QCOMPARE(mode_view->is_playing_mode(), selected_after >= 0);
        const QString caption = window.text("mode_caption");
        // Without a selection the line asks for one. Otherwise it starts with the mode's number:
        // row 0 gives "模式 7：", row 2 gives "模式 9：".
        if (selected_after < 0)
            QCOMPARE(caption, u"选择一个模式，看它的振动"_s);
        else
            QVERIFY2(
                caption.startsWith(u"模式 %1："_s.arg(selected_after + 7)), qPrintable(caption));
    }

    // A single atom after ohess: xtb lists its three translations and leaves xtbopt.log empty.
    // The window says that an atom has no vibrations and no path, and reports no error.
    void a_single_atom_has_no_vibrations_and_no_path()
    {
        ResultsPanelWindow window;
        window.panel.begin_run();
        // The result is read from the recorded output here, so the panel gets both what xtb
        // printed and the files it left.
        window.panel.show_result(
            finished, read_output_of(u"ohess_argon.out"_s).result, results_of(u"argon_ohess"_s));

        // The translations xtb lists must not turn up as rows.
        QCOMPARE(window.modes()->model()->rowCount(), 0);
        auto *note = window.widget<QLabel>("frequency_note");
        // Visibility is asked relative to the frequency page, which need not be the tab in front.
        QVERIFY(note->isVisibleTo(window.widget<QWidget>("frequency_panel")));
        QCOMPARE(
            note->text(), u"单个原子没有振动：它只能整体平动，没有振动频率，也没有红外光谱。"_s);
        QVERIFY(!window.widget<QWidget>("spectrum_view")
                     ->isVisibleTo(window.widget<QWidget>("frequency_panel")));
        QVERIFY(!window.widget<StructureView>("mode_view")->is_playing_mode());
        QCOMPARE(window.text("structure_caption"),
            u"单个原子（xtbopt.xyz）：没有可优化的几何，也就没有优化路径"_s);
        QVERIFY(!window.player_shown());
        QVERIFY(window.widget<QLabel>("result_problems")->isHidden());
    }

    // A stopped optimisation: the output read up to the press lags its log by the last cycle.
    // The summary counts the cycles the player shows.
    void the_summary_counts_the_cycles_the_player_shows()
    {
        ResultsPanelWindow window;
        window.panel.begin_run();
        QString output = xtb_output_text::pane_text(u"opt_caffeine_stopped.out"_s);
        // Cuts the output at its last gradient norm, so the final cycle is incomplete for the
        // reader. It counts 9 cycles, while the log holds 10 frames.
        output.truncate(output.lastIndexOf(u"   gradient norm :"_s));
        const Read read = read_output(output);
        // Makes sure the two sources really disagree; if both said 10, the test would prove
        // nothing.
        QCOMPARE(read.result.optimisation_cycles, 9);
        QTemporaryDir folder;
        // Taken while the folder is still empty, so that xtbopt.log, written next, is new compared
        // with this snapshot.
        const RunFiles snapshot(folder.path(), run_result_files());
        QVERIFY(write_file(folder.filePath(u"xtbopt.log"_s),
            xtb_output_text::fixture_bytes(u"opt_caffeine_stopped.log"_s)));
        const VerdictWords stopped{u"计算已停止"_s, {}, {}, u"计算已停止"_s, {}};

        window.panel.show_result(stopped, read.result, read_run_results(folder.path(), snapshot));

        QCOMPARE(window.player()->frame_count(), 10);
        const QString summary = window.widget<ResultSummary>("result_summary")->plain_text();
        // 10 is the number of frames in the log, not the 9 of read.result: the panel has to bring
        // the summary in line with the player.
        QVERIFY2(summary.contains(u"几何优化：进行到第 10 步"_s), qPrintable(summary));
    }

    // The frames of xtb.trj that arrived are checked against the interval xtb stated.
    void says_when_the_frames_do_not_fit_the_md_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("trajectory");
        QTest::addColumn<QString>("problem"); // empty: none

        // 500 steps hold 41 full intervals of 12, and the expected count is one more, 42 frames.
        QTest::newRow("a frame every 12 steps")
            << u"md_water.out"_s << u"md_water.trj"_s << QString();
        QTest::newRow("dump below step: a frame every step")
            << u"md_water_dump_below_step.out"_s << u"md_water_dump_below_step.trj"_s << QString();
        // Pairs the output of one run with the trajectory of another, which has 25 frames instead
        // of 42.
        QTest::newRow("another run's frames")
            << u"md_water.out"_s << u"md_water_dump_below_step.trj"_s
            << u"读取结果文件时出错：\nxtb.trj：有 25 帧，但按 xtb 所说每 12 步写一帧、共 500 "
               u"步，应有 "
               u"42 帧，图中帧的时间可能不对"_s;
    }

    void says_when_the_frames_do_not_fit_the_md()
    {
        QFETCH(QString, output);
        QFETCH(QString, trajectory);
        QFETCH(QString, problem);
        ResultsPanelWindow window;
        window.panel.begin_run();
        const Read read = read_output_of(output);
        // The events come first, as in a run: the step interval that the frames are checked
        // against is in the output.
        for (const XtbEvent &event : read.events)
            window.panel.on_event(event);
        const QString path = QStringLiteral(VELQUIN_XTB_FIXTURES "/") + trajectory;
        // The whole trajectory arrives as one batch, starting at frame 0.
        window.panel.on_md_frames(read_xyz(read_all(path)).frames, 0, path);

        // No result files are passed, so a message that appears cannot come from reading them.
        window.panel.show_result(finished, read.result, {});

        const auto *problems = window.widget<QLabel>("result_problems");
        QCOMPARE(problems->isHidden(), problem.isEmpty());
        if (!problem.isEmpty())
            QCOMPARE(problems->text(), problem);
    }

    void offers_the_displaced_structure_as_the_next_input()
    {
        ResultsPanelWindow window;
        const RunResults files = results_of(u"ammonia_planar_ohess"_s);
        window.panel.show_result(finished, {}, files);
        // The spy has to exist before the click, since it records just the signals sent after it
        // was made.
        QSignalSpy offered(&window.panel, &ResultsPanel::input_offered);

        // click() works on an enabled button even when its page is not in front.
        window.displaced()->click();

        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().first().toString(), files.displaced_structure);
        QVERIFY(files.displaced_structure.endsWith(u"/xtbhess.xyz"_s));
    }

    void follows_an_md_as_it_is_written()
    {
        ResultsPanelWindow window;
        window.panel.begin_run();
        const QList<XyzFrame> frames = recorded_frames(u"water_md/xtb.trj"_s);
        QVERIFY(!window.player_shown());

        const QString path = recorded_path(u"water_md/xtb.trj"_s);
        // The number is the index of the batch's first frame: 0 here, and 2 for the next batch,
        // which continues after the two already delivered.
        window.panel.on_md_frames(frames.first(2), 0, path);
        QVERIFY(window.player_shown());
        QCOMPARE(window.player()->frame_count(), 2);
        // The view follows the newest frame, here the second of two.
        QCOMPARE(window.view()->shown_molecule(), frames[1].molecule);
        QCOMPARE(window.text("structure_caption"), u"MD 轨迹（xtb.trj）"_s);

        window.panel.on_md_frames(frames.sliced(2), 2, path);
        // The second batch is added to the first, 2 + 3 = 5 frames, and the player moves on to the
        // last one.
        QCOMPARE(window.player()->frame_count(), frames.size());
        QCOMPARE(window.view()->shown_molecule(), frames.last().molecule);
        QCOMPARE(window.player()->counter_text(), u"第 5 帧，共 5 帧　能量 -5.06806462 Eh"_s);
    }

    void a_new_run_clears_the_last_ones_molecule_views()
    {
        ResultsPanelWindow window;
        window.panel.show_result(finished, {}, results_of(u"ammonia_planar_ohess"_s));
        // The panel has now shown a run with modes and a run with a path; begin_run() must leave
        // nothing of either.
        window.panel.show_result(finished, {}, results_of(u"ethanol_opt"_s));
        QVERIFY(window.player_shown());

        window.panel.begin_run();

        QVERIFY(!window.player_shown());
        QCOMPARE(window.player()->frame_count(), 0);
        QCOMPARE(window.modes()->model()->rowCount(), 0);
        QVERIFY(window.displaced()->isHidden());
    }

    void the_whole_summary_shows_above_the_chart_data()
    {
        // in_sight tells whether the overview page is in front when the result arrives;
        // split_moved, whether the user dragged the divider after an earlier run.
        QTest::addColumn<bool>("in_sight");
        QTest::addColumn<bool>("split_moved");
        QTest::newRow("page in front") << true << false;
        QTest::newRow("page out of sight, then shown") << false << false;
        QTest::newRow("split moved by the user") << true << true;
    }

    void the_whole_summary_shows_above_the_chart()
    {
        QFETCH(bool, in_sight);
        QFETCH(bool, split_moved);
        ResultsPanelWindow window;
        auto *pages = window.widget<QTabWidget>("result_pages");
        auto *overview = window.widget<QSplitter>("overview");
        // A scroll bar whose maximum is 0 has nothing to scroll, which means the whole summary
        // fits.
        const QScrollBar *scroll = window.widget<QScrollArea>("summary_area")->verticalScrollBar();
        // The output is read once. run() replays the same events each time it is called, and end()
        // shows the same result.
        XtbOutputReader reader;
        const QList<XtbEvent> events
            = reader.feed_text(xtb_output_text::pane_text(u"ohess_ammonia_planar.out"_s));
        const auto run = [&] {
            window.panel.begin_run();
            for (const XtbEvent &event : events)
                window.panel.on_event(event);
            // Lets the event loop carry out pending layout work before the next step.
            QTest::qWait(20);
        };
        const auto end = [&] {
            window.panel.show_result(finished, reader.result(), {});
            QTest::qWait(50);
            // Brings the overview to the front after the result is in, so a page that was out of
            // sight is laid out now; the second wait gives it time for that.
            pages->setCurrentIndex(0);
            QTest::qWait(50);
        };
        if (split_moved) {
            // The drag needs a finished run, because the summary stays hidden until a result is
            // shown.
            run();
            end();
            // QSplitter numbers its handles by the widget that follows them: handle 0 is not
            // shown, and handle 1 lies between summary and chart.
            QSplitterHandle *handle = overview->handle(1);
            const QPoint middle = handle->rect().center();
            QTest::mousePress(handle, Qt::LeftButton, {}, middle);
            // 100 pixels upwards makes the summary shorter and the chart taller.
            QTest::mouseMove(handle, middle - QPoint(0, 100));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, middle - QPoint(0, 100));
        }
        // Taken after the drag, if there was one, and before the run under test.
        const QList<int> sizes_before = overview->sizes();

        run();
        if (!in_sight)
            pages->setCurrentIndex(1);
        end();

        if (split_moved) {
            // Shows that the drag took effect. The next run must then keep the user's sizes, even
            // though the summary no longer fits and has to scroll.
            QVERIFY(sizes_before[0] < 200);
            QCOMPARE(overview->sizes(), sizes_before);
            QVERIFY(scroll->maximum() > 0);
        } else {
            // With the split untouched, the summary gets its full height and the chart still keeps
            // at least 280 pixels.
            QCOMPARE(scroll->maximum(), 0);
            QVERIFY(overview->sizes()[1] >= 280);
        }
    }

    void the_chart_shows_while_it_has_curves_the_summary_once_the_run_ended_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("chart_shown");
        // The first two kinds of run have no energy curve to draw, so the note stays until the
        // result comes. The other two show the chart while they run.
        QTest::newRow("sp") << u"sp_water.out"_s << false;
        QTest::newRow("hess") << u"hess_ethanol_unoptimised.out"_s << false;
        QTest::newRow("opt") << u"opt_ethanol.out"_s << true;
        QTest::newRow("md") << u"md_water.out"_s << true;
    }

    void the_chart_shows_while_it_has_curves_the_summary_once_the_run_ended()
    {
        QFETCH(QString, output);
        QFETCH(bool, chart_shown);
        ResultsPanelWindow window;
        const auto *chart = window.widget<ConvergenceChart>("convergence_chart");
        const auto *summary = window.widget<QScrollArea>("summary_area");
        // The page was empty and white before a run; it says what it will show instead.
        const auto *note = window.widget<QLabel>("overview_note");
        QCOMPARE(note->text(),
            u"计算结束后，这里显示结果概要：结论、能量、能隙、热化学、虚频和用时；优化和分子动力学的能量曲线在计算进行中就画在这里。"_s);
        // isHidden() reports a widget's own state, whichever page is in front.
        QVERIFY(chart->isHidden() && summary->isHidden());
        QVERIFY(!note->isHidden());

        window.panel.begin_run();
        XtbOutputReader reader;
        for (const XtbEvent &event : reader.feed_text(xtb_output_text::pane_text(output)))
            window.panel.on_event(event);
        // While the run goes on, the chart has the page.
        QVERIFY(summary->isHidden());
        QCOMPARE(!chart->isHidden(), chart_shown);
        QCOMPARE(note->isHidden(), chart_shown);
        window.panel.show_result(finished, reader.result(), {});

        QVERIFY(!summary->isHidden());
        QCOMPARE(!chart->isHidden(), chart_shown);
        QVERIFY(note->isHidden());
        // A new run returns the page to its first state in every row: even a chart that had curves
        // is hidden again until new ones arrive.
        window.panel.begin_run();
        QVERIFY(chart->isHidden() && summary->isHidden());
        QVERIFY(!note->isHidden());
    }

    void says_which_file_could_not_be_read()
    {
        ResultsPanelWindow window;
        RunResults files;
        // The problem is put in by hand, so the test covers how the panel reports it: a heading,
        // then the problem's text on its own line.
        files.problems << u"vibspectrum：文件不完整：没有“$end”"_s;
        auto *problems = window.widget<QLabel>("result_problems");
        QVERIFY(problems->isHidden());

        window.panel.show_result(finished, {}, files);
        QVERIFY(!problems->isHidden());
        QCOMPARE(problems->text(), u"读取结果文件时出错：\nvibspectrum：文件不完整：没有“$end”"_s);

        // The message belongs to the last run and goes away when the next begins.
        window.panel.begin_run();
        QVERIFY(problems->isHidden());
    }
};

VELQUIN_TEST(TestResultsPanel)
#include "test_results_panel.moc"
