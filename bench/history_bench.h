#pragma once

#include "paired_ratio.h"

#include <QString>
#include <optional>

// What the history adds to a run: recording a real run's start and its end (an ethanol
// optimisation with its pane text and structures) in a store on disk that holds `earlier` runs
// already, against the bare start of `xtb --version`, which every run pays at least. Empty, with
// `failure` set, when a side did not work.
std::optional<PairedRatio> bench_history_record(int earlier, int pairs, QString &failure);
