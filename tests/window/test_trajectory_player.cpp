/*
 * Exercises TrajectoryPlayer through its slider, button and spin boxes as well as its methods:
 * showing a frame, playing, choosing the step and growing during a run. A trajectory comes in
 * whole through set_trajectory or piece by piece through append_frames; the frames then go out
 * through the signal frame_shown, and the counter text says which one is on show. Frames count
 * from 0 in the code and from 1 in the counter. Playing runs on the event loop, so the tests that
 * play to the end wait for it.
 */
#include "support/recorded.h"
#include "support/registered_test.h"
#include "window/trajectory_player.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

TrajectoryFile recorded_trajectory(const QString &name)
{
    const IndexedTrajectory indexed = index_trajectory(recorded_path(name));
    // QVERIFY contains a bare return and does not fit a function that returns a value, so an
    // unreadable recording ends the program.
    if (!indexed.error.isEmpty())
        qFatal("%s: %s", qPrintable(name), qPrintable(indexed.error));
    return indexed.trajectory;
}

// A trajectory of `count` frames as its index holds them; the file is never read.
TrajectoryFile frames_counted(int count)
{
    QList<XyzFrame> frames(count);
    // The places lie end to end: frame 3 gets {300, 100}. Even a million frames end at
    // 100,000,000, well within an int.
    for (int at = 0; at < count; ++at)
        frames[at].place = {at * 100, 100};
    TrajectoryFile trajectory(u"never-read.trj"_s);
    trajectory.append(frames);
    return trajectory;
}

} // namespace

class TestTrajectoryPlayer : public QObject
{
    Q_OBJECT

private slots:
    void counts_frames_with_their_energy_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("counter");

        const QString optimisation = u"ethanol_opt/xtbopt.log"_s;
        QTest::newRow("optimisation, first cycle")
            << optimisation << 0 << u"第 1 帧，共 6 帧　能量 -11.39336835 Eh"_s;
        QTest::newRow("optimisation, last cycle")
            << optimisation << 5 << u"第 6 帧，共 6 帧　能量 -11.39433855 Eh"_s;
        QTest::newRow("MD") << u"water_md/xtb.trj"_s << 2
                            << u"第 3 帧，共 5 帧　能量 -5.06772066 Eh"_s;
        QTest::newRow("MD with velocities")
            << u"water_md_velocities/xtb.trj"_s << 1 << u"第 2 帧，共 2 帧　能量 -5.07053659 Eh"_s;
        QTest::newRow("a comment without energy")
            << u"ethanol_obabel.xyz"_s << 0 << u"第 1 帧，共 1 帧"_s;
        QTest::newRow("no frames") << QString() << 0 << u"没有帧"_s;
    }

    void counts_frames_with_their_energy()
    {
        QFETCH(QString, file);
        QFETCH(int, frame);
        QFETCH(QString, counter);
        TrajectoryPlayer player;
        // Listens before the trajectory is set: for frame 0 the slider already stands at 0 and
        // setValue changes nothing, so the signal to compare is the one from set_trajectory.
        QSignalSpy shown(&player, &TrajectoryPlayer::frame_shown);
        player.set_trajectory(file.isEmpty() ? TrajectoryFile() : recorded_trajectory(file));

        player.findChild<QSlider *>()->setValue(frame);

        QCOMPARE(player.counter_text(), counter);
        if (!file.isEmpty()) {
            QCOMPARE(
                shown.last().at(0).value<Molecule>(), recorded_frames(file).at(frame).molecule);
        }
    }

    // Only where each frame lies is held: a frame is read from the file when it is shown, and a
    // file written anew since says so instead of showing another molecule.
    void reads_each_frame_from_its_file_when_shown()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"xtb.trj"_s);
        const QByteArray bytes = recorded(u"water_md/xtb.trj"_s);
        QVERIFY(write_file(path, bytes));
        TrajectoryPlayer player;
        QSignalSpy shown(&player, &TrajectoryPlayer::frame_shown);
        player.set_trajectory(index_trajectory(path).trajectory);
        QCOMPARE(player.frame_count(), 5);

        // The index still names five frames, but the last now lies past the end of the halved
        // file.
        QVERIFY(write_file(path, bytes.first(bytes.size() / 2)));
        player.show_frame(4);

        QCOMPARE(player.current_frame(), 4);
        QCOMPARE(
            player.counter_text(), u"第 5 帧，共 5 帧　%1 已被改写，读不出第 5 帧"_s.arg(path));
        // The one signal is from the first frame, shown by set_trajectory; the failed read sends
        // none, so no wrong molecule reaches a listener.
        QCOMPARE(shown.size(), 1);
    }

    void plays_to_the_end_and_stops()
    {
        TrajectoryPlayer player;
        player.set_trajectory(recorded_trajectory(u"ethanol_opt/xtbopt.log"_s));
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
        // Checked without waiting: the start from frame 0 has to happen in the click itself.
        QCOMPARE(player.current_frame(), 0);
        button->click();
        QVERIFY(!player.is_playing());
    }

    // Every n-th frame, and the last one whatever the step; the arrow keys still step one frame.
    void plays_every_nth_frame_and_the_last_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("played");

        QTest::newRow("every frame") << 1 << QList<int>{1, 2, 3, 4};
        QTest::newRow("every second frame") << 2 << QList<int>{2, 4};
        // From frame 0 of five: 3 comes next, then 6 would pass the end and becomes the last, 4.
        QTest::newRow("every third frame, then the last") << 3 << QList<int>{3, 4};
        QTest::newRow("a step past the end") << 10 << QList<int>{4};
    }

    void plays_every_nth_frame_and_the_last()
    {
        QFETCH(int, step);
        QFETCH(QList<int>, played);
        TrajectoryPlayer player;
        player.set_trajectory(recorded_trajectory(u"water_md/xtb.trj"_s));
        player.set_speed(60);
        player.set_step(step);
        QList<int> seen;
        // Connected after the trajectory is set, so that frame 0, shown then, is not among those
        // played.
        connect(
            &player, &TrajectoryPlayer::frame_shown, this, [&] { seen << player.current_frame(); });

        player.play();
        QTRY_VERIFY(!player.is_playing());
        QCOMPARE(seen, played);

        auto *slider = player.findChild<QSlider *>();
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(player.current_frame(), 3);
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(player.current_frame(), 4);
    }

    // By itself the step plays any trajectory within a minute at the speed chosen, and no
    // shorter step would; a step of the user's own is kept.
    void plays_any_trajectory_within_a_minute_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("step");

        QTest::newRow("a short optimisation") << 6 << 10 << 1;
        // 601 frames have 600 gaps, at 10 a second exactly 60 seconds; one frame more takes 60.1
        // and needs step 2.
        QTest::newRow("a minute at the usual speed") << 601 << 10 << 1;
        QTest::newRow("a frame more") << 602 << 10 << 2;
        // The gaps divided by what a minute shows, rounded up: 99999 / 600 = 166.7 gives 167, and
        // at 60 a second 99999 / 3600 = 27.8 gives 28.
        QTest::newRow("100,000 MD frames") << 100000 << 10 << 167;
        QTest::newRow("100,000 MD frames, fastest") << 100000 << 60 << 28;
        QTest::newRow("a million frames, slowest") << 1000000 << 1 << 16667;
    }

    void plays_any_trajectory_within_a_minute()
    {
        QFETCH(int, frames);
        QFETCH(int, speed);
        QFETCH(int, step);
        TrajectoryPlayer player;
        player.set_trajectory(frames_counted(frames));
        player.findChild<QSpinBox *>(u"playing_speed"_s)->setValue(speed);

        QCOMPARE(player.step(), step);
        QVERIFY(player.playing_seconds() <= 60);
        auto *steps = player.findChild<QSpinBox *>(u"playing_step"_s);
        // The box shows this word, not the step worked out, until the user sets a number.
        QCOMPARE(steps->text(), u"自动"_s);

        // The user's step stands even where it breaks the minute: a million frames at 1 a second
        // then take 999,999 seconds.
        steps->setValue(1);
        QCOMPARE(player.step(), 1);
        // The cast keeps the fraction: 5 gaps at speed 10 take 0.5 seconds, not 0.
        QCOMPARE(player.playing_seconds(), double(frames - 1) / speed);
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
        const QString path = recorded_path(u"water_md/xtb.trj"_s);
        const QByteArray trajectory = recorded(u"water_md/xtb.trj"_s);
        // Two frames and the count line of the third, which shows that the second is whole.
        qsizetype split = 0;
        // A frame of water takes five lines (count, comment, three atoms), so two of them and one
        // more count line make 11.
        for (int line = 0; line < 11; ++line)
            split = trajectory.indexOf('\n', split) + 1;
        TrajectoryStream stream;
        TrajectoryPlayer player;

        // The last argument is the index of the first new frame: 0, then 2 after the first two,
        // then 4.
        player.append_frames(path, stream.feed(trajectory.first(split)), 0);
        QCOMPARE(player.frame_count(), 2);
        player.show_frame(watched);
        player.append_frames(path, stream.feed(trajectory.sliced(split)), 2);
        // The last frame has no following count line to show it is whole, so only finish() gives
        // it out.
        player.append_frames(path, stream.finish().frames, 4);

        QCOMPARE(player.frame_count(), 5);
        QCOMPARE(player.current_frame(), then_shown);
        QCOMPARE(player.counter_text(), counter);
    }
};

VELQUIN_TEST(TestTrajectoryPlayer)
#include "test_trajectory_player.moc"
