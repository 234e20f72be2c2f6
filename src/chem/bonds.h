#pragma once

#include "chem/molecule.h"

#include <QList>

struct Bond
{
    int first = 0, second = 0; // atom indices, first < second

    friend bool operator==(const Bond &, const Bond &) = default;
};

// Two atoms are bonded when they are closer than their covalent radii together plus a
// tolerance of 0.45 Å, the rule of common molecular viewers; atoms closer than 0.1 Å are taken
// as one place written twice, not as a bond. Sorted by first, then second atom. Atoms are
// sorted into cells as wide as the longest possible bond, so each atom is compared only with
// its neighbourhood and the time grows with the number of atoms, not its square.
QList<Bond> find_bonds(const Molecule &molecule);
