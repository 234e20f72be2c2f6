// Measures, offscreen, one frame of a large structure in the structure view, and a calculation
// run through the real window: how fast a flood of output reaches the pane, how long the window
// stops responding meanwhile, the memory it takes, and what the window adds to a real xtb run.
// Prints one figure a line; the targets are guides, nothing here fails on a slow figure.
#include "fake_lines.h"
#include "reader_bench.h"
#include "real_run_bench.h"
#include "streaming_bench.h"
#include "structure_bench.h"

#include <QApplication>
#include <QTextStream>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Odd counts, so each median is one measured run.
constexpr int streaming_rounds = 3;
constexpr int real_run_rounds = 11;
constexpr int reader_pairs = 9;
constexpr int chart_rounds = 5;
constexpr int structure_frames = 101;

const QString fake_xtb = QStringLiteral(BENCH_FAKE_XTB);
const QString caffeine = QStringLiteral(BENCH_FIXTURES) + u"/caffeine.xyz"_s;

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    // xtb on one thread, so its own time does not depend on what else the machine runs.
    qputenv("OMP_NUM_THREADS", "1");
    QApplication application(argc, argv);
    QTextStream out(stdout);

    const StructureFrameResult structure = bench_structure_frame(structure_frames);
    out << "structure frame: " << fixed(structure.frame_ms, 1) << " ms (target under 16 ms) "
        << fixed(structure.frame_ms / structure.flat_ms, 1) << " times " << structure.atoms
        << " flat circles (" << fixed(structure.flat_ms, 1) << " ms); " << structure.atoms
        << " atoms, " << structure.bonds << " bonds found in " << fixed(structure.bonds_ms, 2)
        << " ms; medians of " << structure.frames << " frames turned while painted\n";
    out.flush();

    const std::optional<StreamingResult> streaming
        = bench_streaming(fake_xtb, caffeine, streaming_rounds);
    if (!streaming) {
        out << "streaming: the fake xtb could not be run\n";
        return 1;
    }
    out << "streaming: " << fixed(streaming->window_ms / streaming->bare_ms, 2)
        << " (target at most 12) window " << fixed(streaming->window_ms, 0)
        << " ms / bare QProcess " << fixed(streaming->bare_ms, 1) << " ms, medians of "
        << streaming->rounds << " and " << streaming->bare_runs << "; " << streaming->lines_in_pane
        << " of " << fake_line_count << " lines in the pane, first after "
        << fixed(streaming->first_line_ms, 0) << " ms, pane grew " << streaming->pane_updates
        << " times\n";
    QStringList stalls;
    for (double stall : streaming->stalls_ms)
        stalls << fixed(stall, 1);
    out << "longest stall: " << fixed(streaming->longest_stall_ms, 1)
        << " ms (target under 100 ms) the worst of the window runs' " << stalls.join(u", "_s)
        << " ms\n";
    if (streaming->peak_memory_bytes)
        out << "peak memory: " << fixed(*streaming->peak_memory_bytes / 1e6, 0)
            << " MB (target under 200 MB)\n";
    else
        out << "peak memory: not available on this system (target under 200 MB)\n";
    out.flush();

    const PairedRatio reader = bench_reader_cost(
        QStringLiteral(BENCH_XTB_FIXTURES) + u"/opt_ethanol.out"_s, fake_line_count, reader_pairs);
    out << "reader cost: " << fixed(reader.median, 3) << " (spread " << fixed(reader.low, 3)
        << " to " << fixed(reader.high, 3) << ", " << reader.pairs
        << " interleaved pairs) decoding real xtb output, " << fake_line_count
        << " lines, with the output reader against without it: " << fixed(reader.with_ms, 1)
        << " ms / " << fixed(reader.without_ms, 1) << " ms\n";
    const QList<double> chart_stalls = bench_chart_stalls(5000, chart_rounds);
    QStringList chart_figures;
    for (double stall : chart_stalls)
        chart_figures << fixed(stall, 1);
    out << "chart stall: "
        << fixed(*std::max_element(chart_stalls.cbegin(), chart_stalls.cend()), 1)
        << " ms (target under 16 ms) the worst of " << chart_figures.join(u", "_s)
        << " ms, the live chart following 5000 optimisation cycles\n";
    out.flush();

    QString failure;
    const std::optional<RealRunResult> real = bench_real_run(caffeine, real_run_rounds, failure);
    if (!real) {
        out << "real run: " << failure << '\n';
        return 1;
    }
    out << "real run: " << fixed(real->window_ms / real->direct_ms, 3)
        << " (target at most 1.10) window " << fixed(real->window_ms, 0) << " ms / direct "
        << fixed(real->direct_ms, 0) << " ms, medians of " << real->rounds
        << "; into a bare QProcess pipe " << fixed(real->piped_ms, 0) << " ms\n";
    return streaming->lines_in_pane == fake_line_count ? 0 : 1;
}
