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

// The window's peak memory during a batch of `many` molecules ÷ during one of `few`, each batch
// in a program of its own (`program` started as "batch-memory-child COUNT"), with `fake_xtb`
// answering at once in xtb's place.
std::optional<PairedRatio> bench_batch_memory(const QString &program, const QString &fake_xtb,
    int many, int few, int pairs, QString &failure);
// The child's side: a window runs a batch of `count` water molecules with `fake_xtb` as xtb and
// prints its peak memory in bytes.
bool batch_memory_child(int count, const QString &fake_xtb);

// The same molecules as one job array on the test cluster that `cluster_run` describes
// (through the batch run the window uses, the array's tasks fetched as they end) against the
// same xtb argument vectors run here by `xargs -P 2`.
std::optional<PairedRatio> bench_batch_on_slurm(
    const QString &cluster_run, const QString &smiles_file, int pairs, QString &failure);
