/*
 * Measures how the window copes with a long MD trajectory, split over two processes.
 * follow_trajectory starts the bench program again as a child; the child runs the window to the
 * end of an MD, moves the frame slider through the trajectory and prints four figures on one line.
 * The parent splits that line by position, so the order printed and the order read must change
 * together.
 */
#include "trajectory_bench.h"

#include "bench_window.h"
#include "median.h"
#include "peak_memory.h"
#include "window/structure_view.h"
#include "window/trajectory_player.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSlider>
#include <QTabWidget>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Slider positions spread over the whole trajectory.
constexpr int scrub_positions = 200;

const QString ethanol = QStringLiteral(BENCH_XTB_FIXTURES "/inputs/ethanol.xyz");

} // namespace

int follow_trajectory_child(const QString &fake_md_xtb, int frames)
{
    // Set before the run, so that the fake xtb inherits the frame count through the environment.
    qputenv("BENCH_MD_FRAMES", QByteArray::number(frames));
    FakeXtb fake(fake_md_xtb);
    if (!fake.installed())
        return 2;
    BenchWindow window(ethanol);
    window.combo("task_combo")->setCurrentText(u"md"_s);
    // The structure page in front, as a user watching the trajectory has it.
    window.widget<QTabWidget>("result_tabs")->setCurrentWidget(window.widget<QWidget>("results"));
    window.widget<QTabWidget>("result_pages")->setCurrentIndex(1);
    if (!window.run())
        return 3;
    auto *player = window.widget<TrajectoryPlayer>("trajectory_player");
    auto *slider = window.widget<QSlider>("frame_slider");
    auto *view = window.widget<StructureView>("structure_view");
    QList<double> times;
    QElapsedTimer clock;
    for (int step = 0; step < scrub_positions; ++step) {
        // Both ends are hit: with 1001 frames, step 0 gives frame 0, step 100 gives 502 and step
        // 199 gives 1000. The product is taken in 64 bits because frames times steps can outgrow
        // an int.
        const int frame = int(qint64(player->frame_count() - 1) * step / (scrub_positions - 1));
        clock.start();
        slider->setValue(frame);
        // repaint() paints before it returns, so the drawing falls inside the measured time;
        // update() would only queue it.
        view->repaint();
        times << clock.nsecsElapsed() / 1e6;
    }
    QTextStream(stdout) << player->frame_count() << ' ' << peak_memory_bytes().value_or(0) << ' '
                        << median(times) << ' ' << *std::max_element(times.cbegin(), times.cend())
                        << '\n';
    return 0;
}

std::optional<TrajectoryFollowed> follow_trajectory(const QString &bench_program, int frames)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(bench_program, {u"trajectory-child"_s, QString::number(frames)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return std::nullopt;
    const QStringList figures
        = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(u' ');
    if (figures.size() != 4)
        return std::nullopt;
    return TrajectoryFollowed{
        figures[0].toInt(), figures[1].toDouble(), figures[2].toDouble(), figures[3].toDouble()};
}
