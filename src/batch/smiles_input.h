#pragma once

#include "batch/conversion_queue.h"
#include "batch/input_molecules.h"

#include <QByteArray>
#include <chrono>

// Builds the molecules of a SMILES file in 3D. A few SMILES go to one obabel, each titled with
// its place, so that each molecule obabel writes is matched to its line whatever it leaves out;
// a SMILES it left out is built again by an obabel of its own, whose reason is the molecule's
// refusal when it fails again. So a SMILES that obabel cannot read or build is refused alone,
// and the others keep their names and structures. A build is given up after `time_limit`.
// Answers through `done` once all are built, also when the file holds none.
void read_smiles_input(const QByteArray &bytes, ConversionQueue &queue,
    std::chrono::milliseconds time_limit, InputDone done);
