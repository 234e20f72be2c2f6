#include "streaming_bench.h"

#include "bare_read.h"
#include "bench_window.h"
#include "fake_lines.h"
#include "peak_memory.h"

#include <QTextBlock>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The bare read is short and so at the mercy of the machine's load, which only ever lengthens
// it: each pair takes the fastest of this many, one after the other.
constexpr int bare_reads_per_pair = 3;

// How many of the fake lines the pane shows, each whole and in its place after the command
// echo, counted in the pane's plain text.
int fake_lines_in_pane(QPlainTextEdit *pane)
{
    const QStringList lines = pane->toPlainText().split(u'\n');
    int found = 0;
    while (found + 1 < lines.size() && found < fake_line_count
        && lines[found + 1] == QString::fromStdString(fake_line(found, "A")))
        ++found;
    // The line after the last one is the empty line before the completion text.
    return found + 1 < lines.size() && lines[found + 1].isEmpty() ? found : 0;
}

} // namespace

std::optional<StreamingResult> bench_streaming(
    const QString &fake_xtb, const QString &xyz_file, int pairs)
{
    const FakeXtb fake(fake_xtb);
    if (!fake.installed())
        return std::nullopt;

    StreamingResult result;
    result.lines_in_pane = fake_line_count;
    QList<TimedRun> window_runs;
    const TimedSide through_window = [&]() -> std::optional<double> {
        BenchWindow window(xyz_file);
        const std::optional<TimedRun> run = window.run({.watch_stalls = true});
        if (!run)
            return std::nullopt;
        window_runs << *run;
        result.longest_stall_ms = std::max(result.longest_stall_ms, run->longest_stall_ms);
        result.stalls_ms << run->longest_stall_ms;
        result.lines_in_pane
            = std::min(result.lines_in_pane, fake_lines_in_pane(window.pane_widget()));
        if (window_runs.size() == pairs)
            result.peak_memory_bytes = peak_memory_bytes();
        return run->milliseconds;
    };
    const TimedSide bare = [&]() -> std::optional<double> {
        std::optional<double> fastest;
        for (int read = 0; read < bare_reads_per_pair; ++read) {
            const std::optional<double> elapsed = bare_read_ms({fake_xtb});
            if (!elapsed)
                return std::nullopt;
            fastest = std::min(*elapsed, fastest.value_or(*elapsed));
        }
        return fastest;
    };
    const std::optional<PairedRatio> ratio = measure_pairs(pairs, through_window, bare);
    if (!ratio)
        return std::nullopt;
    result.ratio = *ratio;

    const auto nearest = std::min_element(
        window_runs.cbegin(), window_runs.cend(), [&](const TimedRun &a, const TimedRun &b) {
            return std::abs(a.milliseconds - ratio->with_ms)
                < std::abs(b.milliseconds - ratio->with_ms);
        });
    result.pane_updates = nearest->pane_updates;
    result.first_line_ms = nearest->first_line_ms;
    return result;
}
