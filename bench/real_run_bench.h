#pragma once

#include <QString>
#include <optional>

// The real xtb optimising one molecule, through the window and run directly.
struct RealRunResult
{
    double window_ms = 0; // median press-to-end time through the window
    double direct_ms = 0; // median time of the same argument vector, output discarded
    double piped_ms = 0; // median time of the same, its output read from a pipe and dropped
    int rounds = 0;
};

// Empty, with `failure` set, when a run did not end well.
std::optional<RealRunResult> bench_real_run(const QString &xyz_file, int rounds, QString &failure);
