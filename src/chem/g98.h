#pragma once

#include "chem/molecule.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One normal mode as xtb writes it in Gaussian 98's style.
struct G98Mode
{
    double wavenumber = 0; // "Frequencies --", cm⁻¹; negative for an imaginary mode
    double ir_intensity = 0; // "IR Inten    --", km/mol
    QList<Vec3> displacements; // one per atom, in the atoms' order; the normalised mode
};

struct G98Read
{
    Molecule molecule; // the "Standard orientation" the modes refer to
    QList<G98Mode> modes; // the vibrations in file order, without translations and rotations
    QString error; // empty on success, else the reason naming the line at fault
};

// Reads xtb's g98.out: the structure, then blocks of up to three modes each with the rows
// "Frequencies --" and "IR Inten    --" and per atom the columns "X Y Z" of every mode.
G98Read read_g98(const QByteArray &bytes);
