#pragma once

#include "paired_ratio.h"

// One frame of a 1,000-atom structure being rotated in the structure view, offscreen.
struct StructureFrameResult
{
    // A frame against the same atoms drawn as flat circles, the baseline; its medians are the
    // frame's and the baseline's times.
    PairedRatio frame;
    double bonds_ms = 0; // median time to find the bonds
    int atoms = 0;
    int bonds = 0;
    int frames = 0;
};

StructureFrameResult bench_structure_frame(int frames);
