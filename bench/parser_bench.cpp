#include "parser_bench.h"

#include "bench_window.h"
#include "median.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One run of the fake through a fresh window: its time, or its longest stall. With the reader
// attached, the run must have ended as xtb's converged optimisation of `cycles` cycles does
// (the number the fake prints in its last lines), every cycle read; detached, the reader must
// have read nothing.
std::optional<double> window_run(const QString &xyz_file, const RunOptions &options, int &cycles)
{
    BenchWindow window(xyz_file);
    const std::optional<TimedRun> run = window.run(options);
    if (!run || window.status() != u"计算完成"_s)
        return std::nullopt;
    const XtbResult &result = window.velquin->session().live_result();
    if (!options.reader_attached) {
        if (result.last_cycle)
            return std::nullopt;
    } else if (result.optimisation != XtbResult::Optimisation::Converged || !result.last_cycle
        || result.last_cycle->cycle != result.optimisation_cycles) {
        return std::nullopt;
    } else {
        cycles = result.optimisation_cycles;
    }
    return options.watch_stalls ? run->longest_stall_ms : run->milliseconds;
}

} // namespace

std::optional<ParserOverhead> bench_parser_overhead(
    const QString &fake_opt_flood, const QString &xyz_file, int pairs)
{
    const FakeXtb fake(fake_opt_flood);
    if (!fake.installed())
        return std::nullopt;
    ParserOverhead overhead;
    const std::optional<PairedRatio> ratio = measure_pairs(
        pairs, [&] { return window_run(xyz_file, {}, overhead.cycles); },
        [&] { return window_run(xyz_file, {.reader_attached = false}, overhead.cycles); });
    if (!ratio)
        return std::nullopt;
    overhead.ratio = *ratio;
    return overhead;
}

std::optional<ChartStall> bench_chart_stall(
    const QString &fake_opt_paced, const QString &xyz_file, int rounds)
{
    const FakeXtb fake(fake_opt_paced);
    if (!fake.installed())
        return std::nullopt;
    ChartStall chart;
    chart.rounds = rounds;
    QList<double> attached, detached;
    for (int round = 0; round < rounds; ++round) {
        const std::optional<double> with_chart
            = window_run(xyz_file, {.watch_stalls = true, .results_in_front = true}, chart.cycles);
        const std::optional<double> without = window_run(xyz_file,
            {.watch_stalls = true, .reader_attached = false, .results_in_front = true},
            chart.cycles);
        if (!with_chart || !without)
            return std::nullopt;
        attached << *with_chart;
        detached << *without;
    }
    chart.median_ms = median(attached);
    chart.low_ms = *std::min_element(attached.cbegin(), attached.cend());
    chart.high_ms = *std::max_element(attached.cbegin(), attached.cend());
    chart.detached_median_ms = median(detached);
    return chart;
}
