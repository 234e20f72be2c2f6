#pragma once

#include "batch/batch_entry.h"

#include <QByteArray>

// The batch's structures as one multi-molecule XYZ text, lowest energy first: each molecule's
// optimised structure (its input structure after a single point), its comment line naming it
// with its energy, e.g. "ethanol  E = -11.394337 Eh". `problems` gets a line for each molecule
// whose structure could not be read.
QByteArray batch_structures_xyz(const QList<BatchEntry> &entries, QStringList &problems);
