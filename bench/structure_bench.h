#pragma once

// One frame of a 1,000-atom structure being rotated in the structure view, offscreen.
struct StructureFrameResult
{
    double frame_ms = 0; // median over the frames
    double flat_ms = 0; // median frame of the same atoms as flat circles, the baseline
    double bonds_ms = 0; // median time to find the bonds
    int atoms = 0;
    int bonds = 0;
    int frames = 0;
};

StructureFrameResult bench_structure_frame(int frames);
