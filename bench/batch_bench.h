#pragma once

#include "paired_ratio.h"

#include <QString>
#include <optional>

// A batch of small molecules optimised here through the window, `parallel` at once, against the
// same xtb argument vectors run by `xargs -P parallel` in the same kind of folders. Each side
// starts from fresh copies of the molecules' XYZ files, one folder each. Empty, with `failure`
// set, when a side did not work.
std::optional<PairedRatio> bench_batch_here(
    const QString &smiles_file, int parallel, int pairs, QString &failure);
