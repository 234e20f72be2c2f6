#pragma once

#include "chem/molecule.h"

#include <array>

// The centre of the atoms (unweighted) and their principal axes: the direction in which the
// structure extends most, then the most across it, then the third, which completes a
// right-handed set so that looking along it never shows the mirror image. A viewer that puts
// the first two on the screen shows a flat molecule face-on.
struct PrincipalAxes
{
    Vec3 centre;
    std::array<Vec3, 3> axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; // unit vectors
};

PrincipalAxes principal_axes(const Molecule &molecule);

// The axes that show a normal mode of `molecule` (one displacement per atom): the directions in
// which the atoms move most first, so that a viewer that puts the first two on the screen shows
// the largest displacements across it, and the one in which they move least along the line of
// sight. Where the displacements leave a choice (an out-of-plane motion of a flat molecule), the
// molecule's own extent decides.
PrincipalAxes mode_axes(const Molecule &molecule, const QList<Vec3> &displacements);
