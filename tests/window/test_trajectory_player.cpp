#include "support/recorded.h"
#include "window/trajectory_player.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

using namespace Qt::StringLiterals;

class TestTrajectoryPlayer : public QObject
{
    Q_OBJECT

private slots:
    void counts_frames_with_their_energy_data()
    {
        QTest::addColumn<QList<XyzFrame>>("frames");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("counter");

        const QList<XyzFrame> optimisation = recorded_frames(u"ethanol_opt/xtbopt.log"_s);
        QTest::newRow("optimisation, first cycle")
            << optimisation << 0 << u"第 1 帧，共 6 帧　能量 -11.39336835 Eh"_s;
        QTest::newRow("optimisation, last cycle")
            << optimisation << 5 << u"第 6 帧，共 6 帧　能量 -11.39433855 Eh"_s;
        QTest::newRow("MD") << recorded_frames(u"water_md/xtb.trj"_s) << 2
                            << u"第 3 帧，共 5 帧　能量 -5.06772066 Eh"_s;
        QTest::newRow("a comment without energy")
            << recorded_frames(u"ethanol_obabel.xyz"_s) << 0 << u"第 1 帧，共 1 帧"_s;
        QTest::newRow("no frames") << QList<XyzFrame>() << 0 << u"没有帧"_s;
    }

    void counts_frames_with_their_energy()
    {
        QFETCH(QList<XyzFrame>, frames);
        QFETCH(int, frame);
        QFETCH(QString, counter);
        TrajectoryPlayer player;
        QSignalSpy shown(&player, &TrajectoryPlayer::frame_shown);
        player.set_frames(frames);

        player.findChild<QSlider *>()->setValue(frame);

        QCOMPARE(player.counter_text(), counter);
        if (!frames.isEmpty()) {
            QCOMPARE(shown.last().at(0).value<Molecule>(), frames[frame].molecule);
        }
    }

    void plays_to_the_end_and_stops()
    {
        TrajectoryPlayer player;
        const QList<XyzFrame> frames = recorded_frames(u"ethanol_opt/xtbopt.log"_s);
        player.set_frames(frames);
        auto *button = player.findChild<QPushButton *>();
        QCOMPARE(button->text(), u"播放"_s);

        button->click();
        QVERIFY(player.is_playing());
        QCOMPARE(button->text(), u"停止"_s);
        QTRY_COMPARE(player.current_frame(), 5);
        QTRY_VERIFY(!player.is_playing());
        QCOMPARE(button->text(), u"播放"_s);

        // Played again from the last frame, it starts over; the button stops it.
        button->click();
        QCOMPARE(player.current_frame(), 0);
        button->click();
        QVERIFY(!player.is_playing());
    }

    // Frames arriving while xtb writes the trajectory: a user at the newest frame follows the
    // run; one looking at an earlier frame stays there.
    void takes_frames_appended_during_a_run_data()
    {
        QTest::addColumn<int>("watched");
        QTest::addColumn<int>("then_shown");
        QTest::addColumn<QString>("counter");

        QTest::newRow("at the newest frame: follows")
            << 1 << 4 << u"第 5 帧，共 5 帧　能量 -5.06806462 Eh"_s;
        QTest::newRow("at an earlier frame: stays")
            << 0 << 0 << u"第 1 帧，共 5 帧　能量 -5.07036982 Eh"_s;
    }

    void takes_frames_appended_during_a_run()
    {
        QFETCH(int, watched);
        QFETCH(int, then_shown);
        QFETCH(QString, counter);
        const QByteArray trajectory = recorded(u"water_md/xtb.trj"_s);
        // Two frames and the count line of the third, which shows that the second is whole.
        qsizetype split = 0;
        for (int line = 0; line < 11; ++line)
            split = trajectory.indexOf('\n', split) + 1;
        TrajectoryStream stream;
        TrajectoryPlayer player;

        player.append_frames(stream.feed(trajectory.first(split)));
        QCOMPARE(player.frame_count(), 2);
        player.show_frame(watched);
        player.append_frames(stream.feed(trajectory.sliced(split)));
        player.append_frames(stream.finish().frames);

        QCOMPARE(player.frame_count(), 5);
        QCOMPARE(player.current_frame(), then_shown);
        QCOMPARE(player.counter_text(), counter);
    }
};

QTEST_MAIN(TestTrajectoryPlayer)
#include "test_trajectory_player.moc"
