#pragma once

#include "batch/batch_plan.h"
#include "batch/input_molecules.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Where a batch of `inputs` (absolute paths) goes, before a suffix keeps it apart from an
// earlier batch: "<its folder>/<base name>_batch" for one input, and for several
// "<folder of the first>/batch_<yyyyMMdd-HHmmss>" at `now`.
QString batch_folder_path(const QStringList &inputs, const QDateTime &now);

// Makes the batch folder at `folder_path`, or at "_2", "_3", … after it when that is taken, so
// that a batch never mixes with an earlier one's files, and writes each molecule that can run
// into "<NNN>_<safe name>/<safe name>.xyz" there, numbered from 1 in the order given. Names are
// taken as given. When anything cannot be written, the batch folder is removed again and the
// plan holds only the failure.
BatchPlan write_batch(const QString &folder_path, const QList<InputMolecule> &molecules);
