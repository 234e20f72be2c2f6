// The "结果" tab of the real window after runs of the real xtb: what it shows is what xtb
// wrote in this run's folder, and nothing that an earlier run left there.
#include "support/files.h"
#include "support/printed_population.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/convergence_chart.h"
#include "window/frequency_panel.h"
#include "window/structure_view.h"
#include "window/trajectory_player.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Gives a test its own window and a folder run/ in which the input, xtb's output and any planted
// leftovers lie side by side. in_run only builds a path there and creates nothing.
struct ResultsWindow : WindowFixture
{
    ResultsWindow()
    {
        // qFatal ends the whole test program instead of failing one test, since without a started
        // window no test here can say anything.
        if (!velquin->ready())
            qFatal("the window did not start: xtb or obabel missing from the search path");
        // Has to exist before select or a test copies anything into it: QFile::copy does not
        // create folders.
        QDir(folder.path()).mkdir(u"run"_s);
    }

    QString in_run(const QString &name) const { return folder.filePath(u"run/"_s + name); }

    // Copies the fixture into the run's folder and chooses it in the file dialog.
    void select(const QString &fixture)
    {
        // Keeps only the part after the last slash, so "ammonia_planar_ohess/ammonia_planar.xyz"
        // lands in run/ as "ammonia_planar.xyz".
        const QString path = in_run(fixture.section(u'/', -1));
        // QFile::copy refuses to overwrite, so one window cannot select the same fixture twice. A
        // failing QVERIFY leaves only this helper; the test that called it goes on, already marked
        // as failed.
        QVERIFY(QFile::copy(fixtures + u'/' + fixture, path));
        dialogs.file_answers << path;
        velquin->input().open_dialog();
    }

    // Relies on the click itself taking the session out of Idle. If the start were put off to the
    // event loop, the wait would see the old Idle and return before anything had run.
    void run_to_end(const QString &task)
    {
        combo("task_combo")->setCurrentText(task);
        widget<QPushButton>("run_button")->click();
        QTRY_VERIFY_WITH_TIMEOUT(velquin->session().state() == RunState::Idle, xtb_timeout_ms);
    }

    QString caption() { return widget<QLabel>("structure_caption")->text(); }
    StructureView *view() { return widget<StructureView>("structure_view"); }
    TrajectoryPlayer *player() { return widget<TrajectoryPlayer>("trajectory_player"); }
    QTableView *modes() { return widget<QTableView>("modes_table"); }
    // data() without a role gives the display role, so the tests compare the text the user sees
    // and not a number behind it.
    QString cell(int row, int column)
    {
        return modes()->model()->index(row, column).data().toString();
    }
};

// The vibrations as `vibspectrum` prints them: number, wavenumber and IR intensity, read
// here with a pattern of its own rather than the program's reader.
QList<QStringList> vibrations(const QByteArray &vibspectrum)
{
    // The minus sign is optional because imaginary modes are printed as negative wavenumbers. Only
    // rows ending in two YES count. A line "  7  a  1500.00  100.00  YES  YES" gives {"7",
    // "1500.00", "100.00"}. MultilineOption makes ^ and $ match at each line, not just at the ends
    // of the file.
    static const QRegularExpression row(
        uR"(^\s+(\d+)\s+a\s+(-?\d+\.\d+)\s+(\d+\.\d+)\s+YES\s+YES\s*$)"_s,
        QRegularExpression::MultilineOption);
    // The captures stay text, so a later comparison with the table also covers the number of
    // decimals.
    QList<QStringList> rows;
    for (const auto &match : row.globalMatch(QString::fromUtf8(vibspectrum)))
        rows << QStringList{match.captured(1), match.captured(2), match.captured(3)};
    return rows;
}

// The comment lines of an XYZ log: one per frame.
qsizetype frames_in(const QString &path)
{
    // Counts occurrences of the text, not lines, so it equals the number of frames only while each
    // comment line holds it once.
    return read_all(path).count(" energy: ");
}

} // namespace

// Where they can, the tests take the expected values from the files and the printed output of the
// run itself, so these follow the installed xtb.
class TestResultsWindow : public QObject
{
    Q_OBJECT

private slots:
    void ohess_lists_the_modes_of_vibspectrum()
    {
        ResultsWindow window;
        window.select(u"water.xyz"_s);
        QCOMPARE(window.caption(), u"输入结构：water.xyz"_s);
        QCOMPARE(window.view()->shown_molecule().atoms.size(), 3);

        window.run_to_end(u"ohess"_s);

        QCOMPARE(window.status(), u"计算完成"_s);
        const QList<QStringList> expected = vibrations(read_all(window.in_run(u"vibspectrum"_s)));
        // Three atoms that are not in a line have 3 x 3 - 6 = 3 vibrations. The fixed number also
        // catches a pattern that matches nothing, with which the loop below would check no row.
        QCOMPARE(expected.size(), 3);
        QCOMPARE(window.modes()->model()->rowCount(), expected.size());
        for (int row = 0; row < expected.size(); ++row) {
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            QCOMPARE((QStringList{window.cell(row, 0), window.cell(row, 1), window.cell(row, 2)}),
                expected[row]);
        }
        QCOMPARE(window.caption(), u"优化后的结构（xtbopt.xyz）"_s);
        QCOMPARE(window.player()->frame_count(), frames_in(window.in_run(u"xtbopt.log"_s)));

        // Choosing a row is what starts the animation; no other step is needed.
        window.modes()->selectRow(0);
        QVERIFY(window.widget<StructureView>("mode_view")->is_playing_mode());
        // The output stays in front: the results wait for the user to look.
        QCOMPARE(window.widget<QTabWidget>("result_tabs")->currentIndex(), 0);
    }

    void opt_plays_the_optimisation_path()
    {
        ResultsWindow window;
        window.select(u"ethanol_obabel.xyz"_s);

        window.run_to_end(u"opt"_s);

        const QString log = window.in_run(u"xtbopt.log"_s);
        const qsizetype frames = frames_in(log);
        // Makes sure there is a real path to play, not just a first and a last structure.
        QVERIFY(frames > 2);
        QCOMPARE(window.player()->frame_count(), frames);
        // The player rests on the last frame. Its index counts from 0 while the counter text
        // counts from 1: with 20 frames the index is 19 and the text says 20.
        QCOMPARE(window.player()->current_frame(), frames - 1);
        static const QRegularExpression energy(u" energy: (\\S+)"_s);
        // The loop overwrites this with each match, so the energy of the last frame is left.
        double last_energy = 0;
        for (const auto &match : energy.globalMatch(QString::fromLatin1(read_all(log))))
            last_energy = match.captured(1).toDouble();
        // One arg(frames) fills both %1, because arg replaces every occurrence of the lowest
        // marker. The energy then takes %2 with eight decimals.
        QCOMPARE(window.player()->counter_text(),
            u"第 %1 帧，共 %1 帧　能量 %2 Eh"_s.arg(frames).arg(last_energy, 0, 'f', 8));
        // Nothing of a Hessian in this run.
        QCOMPARE(window.modes()->model()->rowCount(), 0);
    }

    void an_earlier_runs_files_are_not_shown()
    {
        ResultsWindow window;
        // Planted before the run, under the names a Hessian run leaves. Ammonia's modes would
        // appear for water if the window went by the mere existence of the files.
        for (const QString &name : {u"vibspectrum"_s, u"g98.out"_s, u"xtbhess.xyz"_s})
            QVERIFY(
                QFile::copy(fixtures + u"/ammonia_planar_ohess/"_s + name, window.in_run(name)));
        QVERIFY(
            QFile::copy(fixtures + u"/ethanol_opt/xtbopt.log"_s, window.in_run(u"xtbopt.log"_s)));
        window.select(u"water.xyz"_s);

        window.run_to_end(u"sp"_s);

        QCOMPARE(window.status(), u"计算完成"_s);
        QCOMPARE(window.modes()->model()->rowCount(), 0);
        // isHidden asks about the button itself. isVisible would be false anyway as long as the
        // window is not shown, and would prove nothing.
        QVERIFY(window.widget<QPushButton>("displaced_input_button")->isHidden());
        QCOMPARE(window.player()->frame_count(), 0);
        QCOMPARE(window.caption(), u"输入结构：water.xyz"_s);
    }

    // An earlier run's molden.input says nothing of this run; with "输出Molden文件" the page
    // "轨道" opens on this run's HOMO, as xtb printed it. The charges on "结构" are this run's.
    void orbitals_and_charges_are_this_run_s()
    {
        ResultsWindow window;
        QVERIFY(QFile::copy(
            recorded_path(u"orbitals/ethylene.molden"_s), window.in_run(u"molden.input"_s)));
        window.select(u"water.xyz"_s);
        window.run_to_end(u"sp"_s);
        // Without the Molden option the run writes no orbitals of its own, so the table stays
        // empty and the note names the option to tick.
        QVERIFY(window.widget<QLabel>("orbital_note")->text().contains(u"输出Molden文件"_s));
        QCOMPARE(window.widget<QTableView>("orbital_table")->model()->rowCount(), 0);

        window.widget<QCheckBox>("molden_check")->setChecked(true);
        window.run_to_end(u"sp"_s);
        QCOMPARE(window.status(), u"计算完成"_s);
        auto *orbitals = window.widget<QTableView>("orbital_table");
        // The table may fill a little after the session is Idle, hence the retry. Water has six
        // valence orbitals: four on oxygen and one on each hydrogen.
        QTRY_COMPARE(orbitals->model()->rowCount(), 6);
        const QModelIndexList chosen = orbitals->selectionModel()->selectedRows();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().data().toString(), u"HOMO"_s);
        static const QRegularExpression printed_homo(u"(-?\\d+\\.\\d+) \\(HOMO\\)"_s);
        const QString homo_ev = printed_homo.match(window.pane()).captured(1);
        QVERIFY(!homo_ev.isEmpty());
        // The table writes a true minus sign, U+2212, and xtb a hyphen; they are made equal before
        // the texts are compared.
        QCOMPARE(chosen.first().siblingAtColumn(2).data().toString().replace(QChar(0x2212), u'-'),
            homo_ev);

        // The enum value serves as the index, so the entries of the combo box must keep the order
        // of StructureLabels.
        window.combo("structure_labels")->setCurrentIndex(int(StructureLabels::Charges));
        const PrintedPopulation printed = printed_population(window.pane());
        const QList<QString> labels = window.view()->look().atom_labels;
        QCOMPARE(labels.size(), 3);
        for (int at = 0; at < 3; ++at) {
            // The tolerance is just over half a unit in the second decimal, so a label rounded to
            // two decimals passes: -0.5647 shown as -0.56 is off by 0.0047.
            QVERIFY(std::abs(QString(labels[at]).replace(QChar(0x2212), u'-').toDouble()
                        - printed.charges[at])
                <= 0.0051);
        }
    }

    void a_saddle_point_offers_its_displaced_structure_as_the_next_input()
    {
        ResultsWindow window;
        window.select(u"ammonia_planar_ohess/ammonia_planar.xyz"_s);
        window.run_to_end(u"ohess"_s);
        // Flat ammonia is a saddle point, so its first mode is imaginary, and the fourth column
        // has to say so.
        QCOMPARE(window.cell(0, 3), u"虚频"_s);
        auto *offer = window.widget<QPushButton>("displaced_input_button");
        QVERIFY(!offer->isHidden());

        offer->click();

        const QString displaced = window.in_run(u"xtbhess.xyz"_s);
        QCOMPARE(window.velquin->input().path(), displaced);
        QCOMPARE(window.widget<QLabel>("file_label")->text(), u"已选择文件: xtbhess.xyz"_s);
        QVERIFY(window.pane().endsWith(u"已选择文件: xtbhess.xyz\n"_s));
        QCOMPARE(window.caption(), u"输入结构：xtbhess.xyz"_s);
        QCOMPARE(window.view()->shown_molecule().atoms.size(), 4);
    }

    void the_whole_summary_shows_in_a_laptops_window()
    {
        ResultsWindow window;
        // The scroll range below means something only once the window is shown at a known size and
        // laid out.
        window.root.resize(900, 700);
        window.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.root));
        window.select(u"ammonia_planar_ohess/ammonia_planar.xyz"_s);
        window.run_to_end(u"ohess"_s);

        window.widget<QTabWidget>("result_tabs")->setCurrentIndex(1);

        const QScrollBar *scroll = window.widget<QScrollArea>("summary_area")->verticalScrollBar();
        // A maximum of 0 means there is nothing to scroll. The height check after it makes sure
        // that this was not reached by squeezing the chart.
        QTRY_COMPARE(scroll->maximum(), 0);
        QVERIFY(window.widget<ConvergenceChart>("convergence_chart")->height() >= 280);
    }

    // Another format was shown only once a run had converted it, in words that read as an
    // error.
    void another_format_shows_as_soon_as_it_is_chosen()
    {
        ResultsWindow window;
        window.select(u"water.pdb"_s);
        // Checked without waiting: the interim text has to be there as soon as the dialog returns,
        // before obabel can have finished.
        QCOMPARE(window.caption(), u"正在转换 water.pdb 以显示…"_s);
        QTRY_COMPARE(window.caption(), u"输入结构：water.pdb"_s);
        QCOMPARE(window.view()->shown_molecule().atoms.size(), 3);
        // The preview's XYZ file lies elsewhere: the input's folder holds only the input.
        QCOMPARE(
            QDir(window.in_run(QString())).entryList(QDir::Files), QStringList{u"water.pdb"_s});

        window.run_to_end(u"sp"_s);

        QCOMPARE(window.caption(), u"输入结构：water_converted.xyz"_s);
        QCOMPARE(window.view()->shown_molecule().atoms.size(), 3);
    }

    void another_format_obabel_cannot_convert_says_why()
    {
        ResultsWindow window;
        const QString input = window.in_run(u"broken.pdb"_s);
        // Written by hand and chosen without select, which only takes files from the fixtures.
        QVERIFY(write_file(input, "garbage\n"));
        window.dialogs.file_answers << input;
        window.velquin->input().open_dialog();

        QTRY_VERIFY(window.caption().startsWith(u"无法显示 broken.pdb："_s));
        QVERIFY2(
            window.caption().contains(u"0 molecules converted"_s), qPrintable(window.caption()));
        QCOMPARE(
            QDir(window.in_run(QString())).entryList(QDir::Files), QStringList{u"broken.pdb"_s});
    }

    void md_frames_arrive_while_xtb_writes_them()
    {
        ResultsWindow window;
        window.select(u"water.xyz"_s);
        window.combo("task_combo")->setCurrentText(u"md"_s);
        // 10 ps with a frame every 50 fs gives about 200 frames, so the first can be seen while
        // many are still to come.
        window.widget<QPlainTextEdit>("md_text")->setPlainText(
            u"$md\ntemp= 298.15\ntime= 10\nstep= 1\ndump= 50\n$end\n"_s);
        window.widget<QPushButton>("run_button")->click();

        // Idle also ends the wait, so a run that fails before its first frame does not use up the
        // whole timeout. The next check tells the two cases apart.
        QTRY_VERIFY_WITH_TIMEOUT(window.player()->frame_count() > 0
                || window.velquin->session().state() == RunState::Idle,
            xtb_timeout_ms);
        QCOMPARE(window.velquin->session().state(), RunState::Running);
        QCOMPARE(window.caption(), u"MD 轨迹（xtb.trj）"_s);
        QTRY_VERIFY_WITH_TIMEOUT(
            window.velquin->session().state() == RunState::Idle, xtb_timeout_ms);

        QCOMPARE(window.status(), u"计算完成"_s);
        QCOMPARE(window.player()->frame_count(), frames_in(window.in_run(u"xtb.trj"_s)));
        QCOMPARE(window.player()->current_frame(), window.player()->frame_count() - 1);
    }
};

VELQUIN_TEST(TestResultsWindow)
#include "test_results_window.moc"
