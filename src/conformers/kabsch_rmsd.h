#pragma once

#include "chem/molecule.h"

#include <QList>
#include <optional>

// A structure moved to its unweighted centre, ready to be superposed on others many times.
struct CentredStructure
{
    QList<int> atomic_numbers;
    QList<Vec3> places; // Å from the centre
    double spread = 0; // Σ |place|², Å²
};
CentredStructure centred_structure(const Molecule &molecule);

// The root-mean-square distance in Å between the atoms of `a` and `b`, paired in the order given,
// after `b` is moved and turned onto `a` as well as a rigid motion can: all atoms weigh alike,
// and a mirror image stays a mirror image, since no rotation turns one into the other. Empty
// when the two do not have the same elements in the same order.
std::optional<double> kabsch_rmsd(const CentredStructure &a, const CentredStructure &b);
std::optional<double> kabsch_rmsd(const Molecule &a, const Molecule &b);

// `moved` turned and moved onto `onto` as kabsch_rmsd pairs them, for showing the two together;
// empty when they do not have the same elements in the same order.
std::optional<Molecule> superposed(const Molecule &onto, const Molecule &moved);
