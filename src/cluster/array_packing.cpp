/*
 * Turns a batch size into tasks and molecule indices, and into sbatch's array range.
 */
#include "cluster/array_packing.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QList<int> ArrayPacking::molecules_of(int task) const
{
    QList<int> indices;
    // The last task may be short: 10 molecules at 4 a task leave task 2 with 8 and 9.
    const int end = std::min(molecules, (task + 1) * molecules_per_task);
    for (int molecule = task * molecules_per_task; molecule < end; ++molecule)
        indices << molecule;
    return indices;
}

ArrayPacking pack_molecules(int molecules, int max_array_size)
{
    // Rounded up to keep within the limit: 100 molecules and 30 tasks give 129 / 30 = 4 each.
    const int fitting = (molecules + max_array_size - 1) / max_array_size;
    const int share = molecules > small_batch ? large_batch_share : 1;
    return {molecules, std::max({fitting, share, 1})};
}

QString array_option(const ArrayPacking &packing, int task_limit)
{
    QString option = u"--array=0-%1"_s.arg(packing.tasks() - 1);
    if (task_limit > 0)
        option += u'%' + QString::number(task_limit);
    return option;
}
