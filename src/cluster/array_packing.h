#pragma once

#include <QList>
#include <QString>

// How a batch of molecules is shared out among the tasks of one job array: task t runs the
// molecules t·per … t·per + per − 1, one after another.
struct ArrayPacking
{
    int molecules = 0;
    int molecules_per_task = 1;

    int tasks() const { return (molecules + molecules_per_task - 1) / molecules_per_task; }
    int task_of(int molecule) const { return molecule / molecules_per_task; }
    QList<int> molecules_of(int task) const;

    bool operator==(const ArrayPacking &) const = default;
};

// Up to `small_batch` molecules, one a task: each starts as soon as the cluster has a CPU for
// it. A larger batch puts at least `large_batch_share` molecules in a task, since a small
// molecule's xtb ends in seconds, about what Slurm takes to start a task and run the profile's
// setup lines. Either way a task takes more molecules where the cluster's MaxArraySize allows
// fewer tasks (MaxArraySize ≥ 1).
inline constexpr int small_batch = 32;
inline constexpr int large_batch_share = 4;
ArrayPacking pack_molecules(int molecules, int max_array_size);

// sbatch's option for the packing: "--array=0-(tasks − 1)", with "%limit" when `task_limit` > 0.
QString array_option(const ArrayPacking &packing, int task_limit);
