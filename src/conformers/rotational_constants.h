#pragma once

#include "chem/molecule.h"

#include <array>

// The rotational constants A ≥ B ≥ C in MHz, from the principal moments of inertia about the
// centre of mass with standard atomic weights. A moment of zero (the axis of a linear molecule,
// a single atom) gives an infinite constant.
std::array<double, 3> rotational_constants(const Molecule &molecule);

// Whether each of the three constants of `a` lies within `relative` (0.01 for 1 %) of the same
// constant of `b`, measured against the larger of the two; infinite ones agree with each other.
bool rotational_constants_agree(
    const std::array<double, 3> &a, const std::array<double, 3> &b, double relative);
