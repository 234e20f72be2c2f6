#pragma once

#include "orbitals/molden_file.h"

#include <QList>
#include <array>
#include <vector>

// The powers of x, y and z of one Cartesian Gaussian function.
struct CartesianPowers
{
    int x = 0, y = 0, z = 0;
};

// A shell's Cartesian functions in the Molden order: s; p x, y, z; d xx, yy, zz, xy, xz, yz.
QList<CartesianPowers> cartesian_functions(int l);

// One shell ready to evaluate: function k of the shell is
//   norms[k] · x^a y^b z^c · Σ coefficients[i] · exp(−exponents[i] · r²)
// with x, y, z and r measured from the centre, and unit self-overlap.
struct BasisShell
{
    Vec3 centre_bohr;
    int l = 0;
    QList<double> exponents; // Bohr⁻²
    QList<double> coefficients; // of the bare primitives, as xtb writes them
    QList<double> norms; // one per Cartesian function
    // Beyond this distance every primitive is below 1e-8 of its own largest value.
    double radius_bohr = 0;
    int first_function = 0; // the index of the shell's first function among all
};

struct OrbitalBasis
{
    QList<BasisShell> shells;
    int function_count = 0;
};

// The shells of a Molden file, each Cartesian function normalised to unit self-overlap.
OrbitalBasis orbital_basis(const MoldenFile &file);

// The analytic overlap matrix S of the basis's functions, row after row.
std::vector<double> basis_overlap(const OrbitalBasis &basis);

// cᵀSc: 1 for a normalised orbital's coefficients.
double orbital_self_overlap(const std::vector<double> &overlap, const QList<double> &coefficients);
