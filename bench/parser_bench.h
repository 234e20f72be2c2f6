#pragma once

#include "paired_ratio.h"

#include <QString>
#include <optional>

// A flood of optimisation cycles through the window, with the output reader and the live chart
// attached against the same flood without them.
struct ParserOverhead
{
    PairedRatio ratio;
    int cycles = 0; // the reader found in each flood
};

// Empty when a run did not go as it should; `fake_opt_flood` is the helper program.
std::optional<ParserOverhead> bench_parser_overhead(
    const QString &fake_opt_flood, const QString &xyz_file, int pairs);

// The longest stall of the event loop in each window run while the "结果" tab is in front and the
// live chart follows a fast stream of optimisation cycles, beside the same stream with the
// reader detached.
struct ChartStall
{
    double median_ms = 0; // of the runs' longest stalls
    double low_ms = 0; // the lowest and the highest of them
    double high_ms = 0;
    double detached_median_ms = 0; // the same with the reader detached, in runs between those
    int rounds = 0; // runs of each kind
    int cycles = 0; // the reader found in each run
};

// Empty when a run did not go as it should; `fake_opt_paced` is the helper program.
std::optional<ChartStall> bench_chart_stall(
    const QString &fake_opt_paced, const QString &xyz_file, int rounds);
