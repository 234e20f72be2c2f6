#pragma once

#include "paired_ratio.h"

#include <QString>
#include <optional>

// The real xtb optimising one molecule: press-to-end through the window against the same
// argument vector started as the window starts it (the same run of the core, in the same
// environment and with the same limits), its output read and dropped. Empty, with `failure` set,
// when a run did not end well.
std::optional<PairedRatio> bench_real_run(const QString &xyz_file, int pairs, QString &failure);
