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

struct MoldenFile;

// One frame of a molecule with its HOMO's two surfaces at ±0.05 a.u. (0.2 Å grid) being
// rotated in the structure view, offscreen, against its atoms drawn as flat circles.
struct IsosurfaceFrameResult
{
    PairedRatio frame;
    int atoms = 0;
    qsizetype triangles = 0;
};

IsosurfaceFrameResult bench_isosurface_frame(int frames, const MoldenFile &file);
