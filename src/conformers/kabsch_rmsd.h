#pragma once

#include "chem/molecule.h"

#include <optional>

// The root-mean-square distance in Å between the atoms of `a` and `b`, paired in the order given,
// after `b` is moved and turned onto `a` as well as a rigid motion can: all atoms weigh alike,
// and a mirror image stays a mirror image, since no rotation turns one into the other. Empty
// when the two do not have the same elements in the same order.
std::optional<double> kabsch_rmsd(const Molecule &a, const Molecule &b);
