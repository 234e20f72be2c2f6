#pragma once

#include "cluster/array_job.h"

#include <QList>

// A batch's job array on a cluster, which runs on while no window follows it: the array, and
// the batch's entry for each of its molecules in array order.
struct BatchArray
{
    ArrayJob job;
    QList<int> entries;

    bool operator==(const BatchArray &) const = default;
};
