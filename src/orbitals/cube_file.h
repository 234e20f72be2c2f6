#pragma once

#include "orbitals/orbital_grid.h"

#include <QString>

// Writes the grid as a Gaussian cube file, whole or not at all: the two comment lines, the atom
// count and the box's origin, its three axes, the atoms (atomic number, nuclear charge,
// position), then the values with z fastest, six a line; lengths in Bohr. Returns an error text,
// empty on success.
QString write_cube(const QString &path, const ScalarGrid &grid, const QList<MoldenAtom> &atoms,
    const QString &title, const QString &comment);
