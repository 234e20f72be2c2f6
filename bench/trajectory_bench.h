#pragma once

#include <QString>
#include <optional>

// The window following an MD that writes many frames, in a process of its own so that the peak
// memory it reports is that run's alone.
struct TrajectoryFollowed
{
    int frames = 0; // in the player when the run has ended
    double peak_memory_bytes = 0;
    // Moving the frame slider across the whole trajectory: a frame read and drawn, in ms.
    double scrub_median_ms = 0;
    double scrub_longest_ms = 0;
};

// Runs in the child: follows an MD of `frames` frames through the real window, with the fake xtb
// `fake_md_xtb`, and prints the figures on a line for the parent.
int follow_trajectory_child(const QString &fake_md_xtb, int frames);

// Starts `bench_program` as a child with `trajectory-child FRAMES` and reads its figures.
std::optional<TrajectoryFollowed> follow_trajectory(const QString &bench_program, int frames);
