/*
 * Checks the text and labels that ResultSummary shows for a run. Recorded xtb output becomes an
 * XtbResult, run_verdict() joins it with the exit code, verdict_words() phrases the verdict, and
 * show_result() takes both words and result. The expected plain text then serves twice: as a whole
 * against plain_text(), and cut into field and value against the single labels. Other tests cover
 * the copy button, clearing, and a run that was stopped.
 */
#include "calc/run_verdict.h"
#include "calc/xtb_output_reader.h"
#include "calc/xtb_output_text.h"
#include "support/registered_test.h"
#include "window/result_summary.h"
#include "window/verdict_words.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace xtb_output_text;

namespace {

// Finds the label that holds a field's value by its accessible name, which is the field's caption
// without the colon. Returns null when the summary has no such field; callers use that to test for
// absence.
QLabel *value_label(const ResultSummary &summary, const QString &field)
{
    for (QLabel *label : summary.findChildren<QLabel *>()) {
        if (label->accessibleName() == field)
            return label;
    }
    return nullptr;
}

} // namespace

class TestResultSummary : public QObject
{
    Q_OBJECT

private slots:
    void sums_up_the_run_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("text");

        QTest::newRow("opt") << u"opt_ethanol.out"_s << 0
                             << u"结论：计算完成\n"
                                u"总能量：-11.394339 Eh\n"
                                u"梯度范数：0.000524 Eh/bohr\n"
                                u"HOMO-LUMO 能隙：12.8939 eV\n"
                                u"几何优化：已收敛，6 步\n"
                                u"耗时：0.020 秒\n"_s;
        // The exit code is 0 here as well: the verdict's addition and its second line come from
        // the result that was read, not from the exit code.
        QTest::newRow("opt not converged")
            << u"opt_ethanol_cycles2.out"_s << 0
            << u"结论：计算完成（未收敛）\n"
               u"几何优化未收敛：xtbopt.xyz 是最后一步的结构，不是优化好的结构。\n"
               u"总能量：-11.394310 Eh\n"
               u"梯度范数：0.003600 Eh/bohr\n"
               u"HOMO-LUMO 能隙：12.8284 eV\n"
               u"几何优化：未收敛，2 步\n"
               u"耗时：0.014 秒\n"_s;
        QTest::newRow("ohess with an imaginary mode")
            << u"ohess_ammonia_planar.out"_s << 0
            << u"结论：计算完成（有虚频）\n"
               u"有 1 个虚频（最低 -970.78 cm⁻¹）：结构不是极小点。\n"
               u"总能量：-4.416507 Eh\n"
               u"梯度范数：0.000147 Eh/bohr\n"
               u"HOMO-LUMO 能隙：10.4235 eV\n"
               u"几何优化：已收敛，4 步\n"
               u"零点能：0.031859 Eh\n"
               u"总焓：-4.380859 Eh\n"
               u"总自由能：-4.401940 Eh\n"
               u"虚频：1 个（最低 -970.78 cm⁻¹）\n"
               u"耗时：0.020 秒\n"_s;
        QTest::newRow("md") << u"md_water.out"_s << 0
                            << u"结论：计算完成\n"
                               u"起始结构能量：-5.070370 Eh\n"
                               u"MD 时长：2.00 ps\n"
                               u"MD 设定温度：298.15 K\n"
                               u"MD 平均温度：300.5 K\n"
                               u"耗时：0.094 秒\n"_s;
        QTest::newRow("xtb failed") << u"sp_water_bad_solvent.out"_s << 1
                                    << u"结论：计算失败\n"
                                       u"xtb 异常退出，退出码 1\n"
                                       u"原因：solvent: 'foo' is not parametrized\n"_s;
    }

    void sums_up_the_run()
    {
        QFETCH(QString, fixture);
        QFETCH(int, exit_code);
        QFETCH(QString, text);

        ResultSummary summary;
        summary.resize(480, 480);
        const XtbResult result = result_of(fixture);
        summary.show_result(verdict_words(run_verdict(exited(exit_code), result), result), result);

        QCOMPARE(summary.plain_text(), text);
        // What the labels show is what the text says, line by line.
        const QStringList lines = text.trimmed().split(u'\n');
        // sliced(3) drops "结论：", which is three characters.
        QCOMPARE(value_label(summary, u"结论"_s)->text(), lines[0].sliced(3));
        for (const QString &line : lines.mid(1)) {
            // "总能量：-11.394339 Eh" splits into the name 总能量 and the value after the colon. Verdict
            // details have no label of that name, or no colon at all, and are passed over here;
            // the comparison of the whole text has covered them.
            const qsizetype colon = line.indexOf(u'：');
            if (QLabel *value = colon > 0 ? value_label(summary, line.first(colon)) : nullptr)
                QCOMPARE(value->text(), line.sliced(colon + 1));
        }
        // grab() renders the widget although it was not shown, so its painting runs too.
        QVERIFY(!summary.grab().isNull());
    }

    void copies_the_summary_as_plain_text()
    {
        ResultSummary summary;
        // Looked up by type alone, so a second push button in the summary could make this find the
        // wrong one.
        auto *copy = summary.findChild<QPushButton *>();
        QVERIFY(!copy->isEnabled());

        const XtbResult result = result_of(u"opt_ethanol.out"_s);
        summary.show_result(verdict_words(run_verdict(exited(0), result), result), result);
        // Emptied first, so that the text compared below must come from the click.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), summary.plain_text());

        summary.clear();
        QCOMPARE(summary.plain_text(), QString());
        // findChildren() also returns labels that are merely hidden or wait for deleteLater(), so
        // clear() must have removed them by the time it returns.
        QVERIFY(!value_label(summary, u"总能量"_s));
        QVERIFY(!copy->isEnabled());
    }

    void a_stopped_run_shows_how_far_it_came()
    {
        ResultSummary summary;
        XtbResult result;
        // The cycle carries an energy and a gradient norm, yet the expected text gives just its
        // number, 3.
        result.last_cycle = OptimisationCycle{3, -11.3943101, 0.0035998};
        summary.show_result(verdict_words(RunVerdict::stopped(), result), result);
        QCOMPARE(summary.plain_text(), u"结论：计算已停止\n几何优化：进行到第 3 步\n"_s);
    }
};

VELQUIN_TEST(TestResultSummary)
#include "test_result_summary.moc"
