#pragma once

#include "batch/batch_plan.h"
#include "chem/molecule.h"

#include <QList>
#include <QString>

// Where the conformers of `input_file` (an absolute path) go as a batch, before a suffix keeps
// it apart from an earlier search: "<its folder>/<base name>_conformers".
QString conformer_batch_folder(const QString &input_file);

// Writes the conformers of the molecule `name` as an ordinary batch (write_batch), one folder
// each, named "<name> <n>" from 1 in the order given, so that they are optimised and read back
// like any batch's molecules.
BatchPlan write_conformer_batch(
    const QString &folder_path, const QString &name, const QList<Molecule> &conformers);
