#pragma once

#include "chem/molecule.h"

#include <QList>
#include <QString>
#include <functional>

// One molecule as its input gave it, before it is numbered and written.
struct InputMolecule
{
    QString name; // empty when the input names none
    Molecule molecule; // no atoms when refused
    QString refusal; // why it cannot run; empty otherwise
};

// The molecules of one input file, in its order, or why it gives none.
struct InputRead
{
    QList<InputMolecule> molecules;
    QString failure; // for the user, naming the file; empty otherwise
};

using InputDone = std::function<void(const InputRead &)>;
