// Runs of the real xtb whose result used to be wrong without a word: a stale structure exported,
// another molecule's GFN-FF topology, a method that could not find its parameters.
#include "support/files.h"
#include "support/outcome_window.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "window/convergence_chart.h"
#include "window/output_log.h"
#include "window/result_summary.h"
#include "window/run_progress.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace { } // namespace

// The tests put their files into the run folder themselves, as a leftover has to be there before
// the run starts.
class TestRunOutcomes : public QObject
{
    Q_OBJECT

private slots:
    void an_earlier_runs_structure_is_not_exported()
    {
        OutcomeWindow window;
        // Ethanol under the name of an optimised structure. A single point on water writes no such
        // file, so an export that succeeds can only have used this one.
        QVERIFY(QFile::copy(fixtures + u"/ethanol_obabel.xyz"_s, window.in_run(u"xtbopt.xyz"_s)));
        QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, window.in_run(u"water.xyz"_s)));
        window.select(window.in_run(u"water.xyz"_s));
        window.combo("task_combo")->setCurrentText(u"sp"_s);
        window.combo("export_combo")->setCurrentText(u"mol"_s);

        window.run_to_end();

        QVERIFY(window.pane().endsWith(u"\n计算完成！\n"_s + author_info()
            + u"\nERROR: 找不到优化后的结构文件 xtbopt.xyz\n"_s));
        QVERIFY(!QFile::exists(window.in_run(u"xtbopt.mol"_s)));
        QCOMPARE(window.status(), u"计算完成"_s);
    }

    void an_optimisation_that_did_not_converge_says_so()
    {
        OutcomeWindow window;
        QVERIFY(QFile::copy(fixtures + u"/ethanol_obabel.xyz"_s, window.in_run(u"ethanol.xyz"_s)));
        window.select(window.in_run(u"ethanol.xyz"_s));
        // Two steps are too few for ethanol from this start, so xtb stops with the geometry not
        // converged.
        window.widget<QLineEdit>("custom_entry")->setText(u"--cycles 2"_s);
        window.combo("export_combo")->setCurrentText(u"mol"_s);

        window.run_to_end();

        // The warning comes before the completion message, and the export line repeats the mark,
        // so a reader who sees only the end still learns of it.
        const QString ending
            = u"WARNING: 几何优化未收敛：xtbopt.xyz 是最后一步的结构，不是优化好的结构。\n"
              u"\n计算完成！\n"_s
            + author_info() + u"\n结构已导出为: xtbopt.mol（未收敛）\n"_s;
        QVERIFY2(window.pane().endsWith(ending), qPrintable(window.pane().right(600)));
        QVERIFY(window.pane().contains(u"FAILED TO CONVERGE GEOMETRY OPTIMIZATION"_s));
        // Not converged is neither a failure nor a plain success, so the status has a wording of
        // its own.
        QCOMPARE(window.status(), u"计算完成（未收敛）"_s);
    }

    void the_results_tab_follows_an_optimisation_to_its_verdict()
    {
        OutcomeWindow window;
        QVERIFY(QFile::copy(fixtures + u"/ethanol_obabel.xyz"_s, window.in_run(u"ethanol.xyz"_s)));
        window.select(window.in_run(u"ethanol.xyz"_s));
        auto *tabs = window.widget<QTabWidget>("result_tabs");
        QCOMPARE(tabs->currentIndex(), 0); // the output shows first, and stays shown

        window.run_to_end();

        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(1), u"结果 · 计算完成"_s);
        const QString summary = window.widget<ResultSummary>("result_summary")->plain_text();
        // The energy printed in the pane must appear in the summary, rounded to six decimals.
        QVERIFY2(summary.contains(QString::number(window.total_energy(), 'f', 6) + u" Eh"_s),
            qPrintable(summary));
        const auto series = window.widget<ConvergenceChart>("convergence_chart")->chart()->series();
        QVERIFY(!series.isEmpty());
        QVERIFY(!window.widget<RunProgress>("run_progress")->isVisible());
    }

    void xtb_own_reason_follows_its_exit_status()
    {
        OutcomeWindow window;
        QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, window.in_run(u"water.xyz"_s)));
        window.select(window.in_run(u"water.xyz"_s));
        // No solvent has this name, so xtb stops by itself with a message, and the pane has to
        // quote that message after the exit code.
        window.combo("solvent_combo")->setCurrentText(u"foo"_s);
        window.combo("task_combo")->setCurrentText(u"sp"_s);

        window.run_to_end();

        QVERIFY2(window.pane().contains(u"\nERROR: xtb 异常退出，退出码 1\n原因："_s),
            qPrintable(window.pane().right(600)));
        QVERIFY(window.pane().contains(u"原因：solvent: 'foo' is not parametrized\n"_s));
        QCOMPARE(window.status(), u"计算失败"_s);
    }

    void a_gfnff_topology_of_another_molecule_is_not_read()
    {
        OutcomeWindow window;
        for (const QString &name : {u"ethanol_obabel.xyz"_s, u"dimethyl_ether_obabel.xyz"_s})
            QVERIFY(QFile::copy(fixtures + u'/' + name, window.in_run(name)));
        window.combo("method_combo")->setCurrentText(u"gfnff"_s);
        window.combo("task_combo")->setCurrentText(u"sp"_s);
        window.select(window.in_run(u"ethanol_obabel.xyz"_s));
        window.run_to_end();
        // Without the file left by the first run, the second half of the test would prove nothing.
        QVERIFY(QFile::exists(window.in_run(u"gfnff_topo"_s)));

        // Both have nine atoms, so xtb would take ethanol's bonds for dimethyl ether.
        window.select(window.in_run(u"dimethyl_ether_obabel.xyz"_s));
        window.run_to_end();

        // The removal is reported before the command, so it happens before xtb could read the old
        // file.
        QVERIFY(window.pane().startsWith(
            u"已删除旧的 gfnff_topo，xtb 会为这个分子重新生成拓扑。\n运行命令: "_s));
        // Compares to five decimals: both sides are multiplied by 100000 and rounded, here to
        // -120923. Bonds taken from ethanol would give another energy.
        QCOMPARE(qRound(window.total_energy() * 1e5), qRound(-1.209232312857 * 1e5));
    }

    void every_method_in_the_list_runs_data()
    {
        QTest::addColumn<QString>("method");
        for (const char *method : {"gfn0-xtb", "gfn1-xtb", "gfn2-xtb", "gfnff"})
            QTest::newRow(method) << QString::fromLatin1(method);
    }
    void every_method_in_the_list_runs()
    {
        QFETCH(QString, method);
        // A stock install: xtb finds the GFN0 parameters only when told where they are.
        const QByteArray saved = qgetenv("XTBPATH");
        // Taken away before the window is made, so neither its start nor the xtb it launches can
        // see the variable.
        qunsetenv("XTBPATH");
        OutcomeWindow window;
        QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, window.in_run(u"water.xyz"_s)));
        window.select(window.in_run(u"water.xyz"_s));
        window.combo("method_combo")->setCurrentText(method);
        window.combo("task_combo")->setCurrentText(u"sp"_s);
        // xtb 6.5.1's GFN0 then reads memory it never wrote (its own open bug #670): depending on
        // the path and the environment it stops with "Error allocating … bytes", or runs on
        // without end, until it is stopped. The parameters were found all the same.
        const bool gfn0 = method == u"gfn0-xtb"_s;
        QPushButton *run = window.widget<QPushButton>("run_button");
        run->click();
        const CalculationSession &session = window.velquin->session();
        const auto idle = [&session] { return session.state() == RunState::Idle; };
        // The wait always comes first; the click follows only if it ran out and the method is
        // GFN0. That click is the stop button. For another method the check below waits once more
        // and then fails.
        if (!QTest::qWaitFor(idle, gfn0 ? 30000 : xtb_timeout_ms) && gfn0)
            run->click();
        QTRY_VERIFY_WITH_TIMEOUT(idle(), xtb_timeout_ms);
        // A null value means the variable was not set and is to stay so. It is put back ahead of
        // the checks below because a failing check or a skip leaves the function at once.
        if (!saved.isNull())
            qputenv("XTBPATH", saved);
        QVERIFY(!window.pane().contains(u"not found"_s));
        if (gfn0 && window.status() != u"计算完成"_s) {
            // This heading comes after the parameters are loaded, so a run that printed it did
            // find them, which is what the test is about.
            QVERIFY(window.pane().contains(u"Polar bond correction"_s));
            // Skips this row only; the other methods are still checked in full.
            QSKIP("xtb 6.5.1's own memory fault in GFN0");
        }
        QVERIFY2(window.status() == u"计算完成"_s, qPrintable(window.pane().right(1500)));
        // A total energy is below zero for any molecule, so this also catches a value that was
        // never read.
        QVERIFY(window.total_energy() < 0);
    }
};

VELQUIN_TEST(TestRunOutcomes)
#include "test_run_outcomes.moc"
