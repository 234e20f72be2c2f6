#pragma once

#include "chem/molecule.h"

#include <cmath>
#include <numbers>

// Small structures and rigid motions shared by the conformer tests.
namespace conformer_structures {

// Methanol, staggered: C, O, the methyl's three hydrogens, the hydroxyl's.
inline Molecule methanol()
{
    return {{{6, {-0.0469, 0.6626, 0}}, {8, {-0.0469, -0.7571, 0}}, {1, {-1.0833, 0.9974, 0}},
        {1, {0.4432, 1.0611, 0.8916}}, {1, {0.4432, 1.0611, -0.8916}}, {1, {0.8619, -1.0716, 0}}}};
}

// A chiral centre: carbon with four different neighbours at the corners of a tetrahedron.
inline Molecule chiral_centre()
{
    return {{{6, {0, 0, 0}}, {1, {0.63, 0.63, 0.63}}, {9, {-0.78, -0.78, 0.78}},
        {17, {-1.02, 1.02, -1.02}}, {35, {1.12, -1.12, -1.12}}}};
}

inline Molecule mirrored(Molecule molecule)
{
    for (Atom &atom : molecule.atoms)
        atom.position.x = -atom.position.x;
    return molecule;
}

// `molecule` turned by `degrees` about the axis (1, 2, 3) through the origin, then moved by
// `shift`: Rodrigues' formula.
inline Molecule moved(Molecule molecule, double degrees, const Vec3 &shift)
{
    const double norm = std::sqrt(14.0);
    const Vec3 k{1 / norm, 2 / norm, 3 / norm};
    const double angle = degrees * std::numbers::pi / 180;
    const double c = std::cos(angle), s = std::sin(angle);
    for (Atom &atom : molecule.atoms) {
        const Vec3 v = atom.position;
        const double kv = k.x * v.x + k.y * v.y + k.z * v.z;
        const Vec3 kxv{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
        atom.position = {v.x * c + kxv.x * s + k.x * kv * (1 - c) + shift.x,
            v.y * c + kxv.y * s + k.y * kv * (1 - c) + shift.y,
            v.z * c + kxv.z * s + k.z * kv * (1 - c) + shift.z};
    }
    return molecule;
}

// `molecule` with every coordinate multiplied by `factor` about the origin.
inline Molecule scaled(Molecule molecule, double factor)
{
    for (Atom &atom : molecule.atoms)
        atom.position
            = {atom.position.x * factor, atom.position.y * factor, atom.position.z * factor};
    return molecule;
}

} // namespace conformer_structures
