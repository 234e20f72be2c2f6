#pragma once

#include <QString>
#include <QStringList>

// One molecule of a batch that runs as a Slurm job array.
struct ArrayMolecule
{
    QString local_folder; // absolute, here: the molecule's own folder; its files come back here
    // Names in local_folder copied up: the XYZ first, then any input the command names (md.inp).
    QStringList uploaded;
    // xtb's argument vector as it would run here: "xtb", the XYZ file (absolute path here), the
    // options.
    QStringList command;
};
