#pragma once

#include "paired_ratio.h"

#include <QString>

// What the reader of xtb's output adds to decoding it: real xtb output (an optimisation) repeated
// to `lines` lines, decoded in 256 KiB reads, with and without the reader fed each read's lines.
PairedRatio bench_reader_cost(const QString &fixture, int lines, int pairs);
