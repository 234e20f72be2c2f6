#pragma once

#include "orbitals/molden_file.h"

#include <QList>
#include <vector>

// The powers of x, y and z of one Cartesian Gaussian function.
struct CartesianPowers
{
    int x = 0, y = 0, z = 0;
};

// A shell's Cartesian functions in the Molden order: s; p x, y, z; d xx, yy, zz, xy, xz, yz.
QList<CartesianPowers> cartesian_functions(int l);

// How xtb 6.5.1 writes its basis, found with the analytic overlap matrix S and the grid
// (tests/orbitals): its contraction coefficients already hold each primitive's normalisation, so
// they multiply bare primitives x^a y^b z^c exp(−α r²), not normalised ones as the Molden format
// means; with them s, p and the x²-like d functions have unit self-overlap and the xy-like ones a
// third of it. Its orbital coefficients belong to Cartesian functions each normalised on its own,
// d in the Molden order xx, yy, zz, xy, xz, yz: then cᵢᵀ S cⱼ = δᵢⱼ to 1e-10 for every orbital,
// while another order of the d functions, or one norm for all six, is off by 0.5 or more. So
// every function is normalised here by itself, whatever the coefficients' scale.
//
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

// aᵀSb for the coefficients of two orbitals: 1 for an orbital with itself, 0 for two different
// ones, when the basis is read as the orbitals' program meant it.
double orbital_overlap(
    const std::vector<double> &overlap, const QList<double> &a, const QList<double> &b);
