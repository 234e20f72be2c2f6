/*
 * Drives the progress display of a run with hand-made events and checks the text it shows and the
 * bar's value in thousandths. Events go in through on_event, on_md_frame and on_fetch after
 * begin(), and text() and per_mille() are read back. Where time matters, the test passes in its
 * own clock, so the time left follows from chosen milliseconds and not from the machine. The
 * remaining tests check when the display is hidden, how far its label may lag behind, and how
 * seconds turn into words.
 */
#include "calc/xtb_output.h"
#include "support/metatypes.h"
#include "support/registered_test.h"
#include "window/run_progress.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// 500 steps of 4 fs make the 2.00 ps, and a frame is written every 12 steps.
const MdSetup water_md{2.00, 4.00, 298.15, 500, 12};

// Only the step and its time matter to these tests; the other numbers are fillers.
MdStep at_ps(int step, double time_ps)
{
    return MdStep{step, time_ps, 0, 0, 0, 0, -5.06};
}

} // namespace

class TestRunProgress : public QObject
{
    Q_OBJECT

private slots:
    void follows_the_run_data()
    {
        QTest::addColumn<QList<XtbEvent>>("events");
        QTest::addColumn<QList<qint64>>("clock"); // milliseconds when each event arrives
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("per_mille"); // -1: no bar

        // The text joins two events: limit and threshold come from the setup, step and gradient
        // from the last cycle, with 0.0086590 shown as 0.00866.
        QTest::newRow("optimisation")
            << QList<XtbEvent>{OptimisationSetup{200, 0.5e-5, 0.1e-2},
                   OptimisationCycle{1, -11.3933684, 0.0195168},
                   OptimisationCycle{2, -11.3942124, 0.0086590}}
            << QList<qint64>{0, 0, 0}
            << u"几何优化第 2 步（最多 200 步） · 梯度范数 0.00866，收敛阈值 0.001 Eh/bohr"_s << -1;
        QTest::newRow("md, first step")
            << QList<XtbEvent>{water_md, at_ps(0, 0)} << QList<qint64>{0, 1000}
            << u"MD 已模拟 0.00 / 2.00 ps · 剩余时间估算中"_s << 0;
        // 0.8 ps in 4 s since the first step: 1.2 ps more take 6 s.
        QTest::newRow("md, time left from the pace")
            << QList<XtbEvent>{water_md, at_ps(0, 0), at_ps(200, 0.80)}
            << QList<qint64>{0, 1000, 5000} << u"MD 已模拟 0.80 / 2.00 ps · 约剩 6 秒"_s << 400;
        // 0.80 ps took 240 s, so the other 49.20 ps take 14760 s, which is 4 h 6 min. The bar
        // stands at 0.80 / 50.00, or 16 per mille.
        QTest::newRow("md, hours left") << QList<XtbEvent>{MdSetup{50.00, 4.00, 298.15, 12500, 12},
            at_ps(0, 0), at_ps(200, 0.80)}
                                        << QList<qint64>{0, 0, 240000}
                                        << u"MD 已模拟 0.80 / 50.00 ps · 约剩 4 小时 6 分"_s << 16;
        // Without a setup there is no total to measure against, so text and bar both stay empty.
        QTest::newRow("md steps before xtb's setup are not measured")
            << QList<XtbEvent>{at_ps(200, 0.80)} << QList<qint64>{0} << QString() << -1;
        QTest::newRow("hessian") << QList<XtbEvent>{HessianEstimate{12.5}} << QList<qint64>{0}
                                 << u"计算 Hessian 中：xtb 估计需要 12.50 分钟"_s << -1;
        QTest::newRow("ohess: the hessian follows the optimisation")
            << QList<XtbEvent>{OptimisationCycle{4, -5.0705441, 0.0007165}, HessianEstimate{0}}
            << QList<qint64>{0, 0} << u"计算 Hessian 中：xtb 估计需要 0.00 分钟"_s << -1;
    }

    void follows_the_run()
    {
        QFETCH(QList<XtbEvent>, events);
        QFETCH(QList<qint64>, clock);

        qint64 now = 0;
        // The clock reads now by reference, so setting now before an event decides when that event
        // arrives.
        RunProgress progress(nullptr, [&now] { return now; });
        progress.begin();
        for (qsizetype i = 0; i < events.size(); ++i) {
            now = clock[i];
            progress.on_event(events[i]);
        }

        QTEST(progress.text(), "text");
        QTEST(progress.per_mille(), "per_mille");
    }

    void frames_move_the_md_on()
    {
        qint64 now = 0;
        RunProgress progress(nullptr, [&now] { return now; });
        progress.begin();
        progress.on_event(water_md);
        progress.on_md_frame(0);
        // 0.48 ps in 2 s leaves 1.52 ps, about 6.3 s, shown as 6.
        now = 2000;
        progress.on_md_frame(10);
        // A frame is 12 steps of 4 fs: frame 10 is at 0.48 ps.
        QCOMPARE(progress.text(), u"MD 已模拟 0.48 / 2.00 ps · 约剩 6 秒"_s);
        QCOMPARE(progress.per_mille(), 240);
        // A line read after a later frame does not move the bar back.
        progress.on_event(at_ps(0, 0));
        QCOMPARE(progress.per_mille(), 240);
    }

    // A cluster job's files on their way back, after its MD: files and bytes, the bar by bytes.
    void follows_the_fetch_data()
    {
        QTest::addColumn<FetchProgress>("fetch");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("per_mille");
        // 83 of 120 million bytes is 691.7 per mille, rounded to 692. The file count of 12/105
        // would give 114.
        QTest::newRow("midway") << FetchProgress{12, 105, 83'000'000, 120'000'000}
                                << u"取回结果：12/105 个文件，83 MB / 120 MB"_s << 692;
        // 20,000 bytes round to 0.0 MB in the text, yet still move the bar to 8 per mille.
        QTest::newRow("small files") << FetchProgress{1, 3, 20'000, 2'500'000}
                                     << u"取回结果：1/3 个文件，0.0 MB / 2.5 MB"_s << 8;
        // A total of zero bytes must give 0, not a division by zero.
        QTest::newRow("an empty folder")
            << FetchProgress{0, 0, 0, 0} << u"取回结果：0/0 个文件，0.0 MB / 0.0 MB"_s << 0;
    }
    void follows_the_fetch()
    {
        QFETCH(FetchProgress, fetch);
        RunProgress progress;
        progress.begin();
        // The MD is under way first, so the fetch has to replace its text and its bar.
        progress.on_event(water_md);
        progress.on_event(at_ps(0, 0));
        progress.on_fetch(fetch);
        QTEST(progress.text(), "text");
        QTEST(progress.per_mille(), "per_mille");
    }

    void shown_only_while_xtb_runs()
    {
        RunProgress progress;
        QVERIFY(progress.isHidden());
        progress.begin();
        QVERIFY(!progress.isHidden());
        progress.on_event(HessianEstimate{1});
        progress.finish();
        QVERIFY(progress.isHidden());
        // The next run starts blank.
        progress.begin();
        QCOMPARE(progress.text(), QString());
    }

    void shows_a_fast_stream_of_cycles_without_following_each()
    {
        RunProgress progress;
        progress.begin();
        const auto *label = progress.findChild<QLabel *>();
        progress.on_event(OptimisationCycle{1, -11.39, 0.02});
        const QString first = label->text();
        QCOMPARE(first, progress.text());
        // The loop never returns to Qt's event loop, so no timer can refresh the label before the
        // next comparison. text() is already at the last cycle by then.
        for (int cycle = 2; cycle <= 1000; ++cycle)
            progress.on_event(OptimisationCycle{cycle, -11.39, 0.02 / cycle});
        // The label catches up a tenth of a second later, with the last cycle.
        QCOMPARE(label->text(), first);
        QVERIFY(progress.text().startsWith(u"几何优化第 1000 步"_s));
        QTRY_COMPARE(label->text(), progress.text());
    }

    void duration_in_words_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0.0 << u"0 秒"_s;
        // Rounding comes before the split into minutes; otherwise this would read as 60 seconds.
        QTest::newRow("rounded up to a minute") << 59.6 << u"1 分 0 秒"_s;
        QTest::newRow("minutes") << 200.0 << u"3 分 20 秒"_s;
        // 3725 s is 1 h 2 min 5 s; from an hour on, the seconds are dropped.
        QTest::newRow("hours") << 3725.0 << u"1 小时 2 分"_s;
        QTest::newRow("a negative estimate") << -3.0 << u"0 秒"_s;
    }

    void duration_in_words()
    {
        QFETCH(double, seconds);
        QTEST(duration_text(seconds), "text");
    }
};

VELQUIN_TEST(TestRunProgress)
#include "test_run_progress.moc"
