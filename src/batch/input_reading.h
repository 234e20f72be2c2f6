#pragma once

#include "batch/conversion_queue.h"
#include "batch/input_molecules.h"

#include <QString>
#include <chrono>

// Reads the molecules of the structure file at `path`: XYZ directly (each frame a molecule, its
// comment line its name), SMILES (".smi", ".smiles") built in 3D one by one, any other format
// converted by obabel through `queue`. An input in which no molecule can run fails, naming the
// file. Conversions of single molecules are given up after `time_limit`. Answers through `done`,
// at once for XYZ.
void read_input(const QString &path, ConversionQueue &queue, std::chrono::milliseconds time_limit,
    InputDone done);
