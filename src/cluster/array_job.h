#pragma once

#include "cluster/array_packing.h"

#include <QString>

// A job array submitted earlier: enough to take it up again.
struct ArrayJob
{
    QString array_id;
    QString job_folder; // on the login node; relative to the home folder unless absolute
    ArrayPacking packing;

    bool operator==(const ArrayJob &) const = default;
};
