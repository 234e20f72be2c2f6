#pragma once

#include "paired_ratio.h"

#include <QList>
#include <QString>
#include <optional>

// The window against a fake xtb that prints fake_line_count lines as fast as it can.
struct StreamingResult
{
    // Press-to-end through the window against a bare QProcess that reads and drops the same
    // output (the fastest of three reads beside each window run).
    PairedRatio ratio;
    double longest_stall_ms = 0; // over all window runs
    QList<double> stalls_ms; // the longest of each window run, in the order run
    int lines_in_pane = 0; // fewest fake lines found in the pane, in order, after any run
    int pane_updates = 0; // of the window run nearest the median
    double first_line_ms = 0; // of the window run nearest the median
    std::optional<double> peak_memory_bytes; // with the last run's lines still in the pane
};

// Empty when a run could not start; `fake_xtb` is the helper program, `xyz_file` any input.
std::optional<StreamingResult> bench_streaming(
    const QString &fake_xtb, const QString &xyz_file, int pairs);
