/*
 * Turns the atoms of a molecule into three rotational constants and compares two such sets. One
 * pass finds the centre of mass, a second sums the inertia tensor about it, and the tensor's
 * sorted eigenvalues are inverted into MHz. The comparison pairs constants by index, so both sets
 * must be in the same order.
 */
#include "conformers/rotational_constants.h"

#include "chem/atomic_masses.h"
#include "chem/symmetric_eigen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// h / (8π² I) in MHz for I in Da·Å², from the exact SI Planck constant and CODATA 2018's
// dalton: about 505 379 MHz.
constexpr double planck = 6.62607015e-34; // J s
constexpr double dalton = 1.66053906660e-27; // kg
constexpr double square_angstrom = 1e-20; // m²
const double mhz_per_inverse_moment
    = planck / (8 * std::numbers::pi * std::numbers::pi * dalton * square_angstrom) / 1e6;

// Below this a moment is a numerical zero: the axis of a linear molecule.
constexpr double zero_moment = 1e-8; // Da·Å²

} // namespace

std::array<double, 3> rotational_constants(const Molecule &molecule)
{
    double total = 0;
    Vec3 centre;
    for (const Atom &atom : molecule.atoms) {
        const double mass = atomic_mass(atom.atomic_number);
        total += mass;
        centre.x += mass * atom.position.x;
        centre.y += mass * atom.position.y;
        centre.z += mass * atom.position.z;
    }
    // Without atoms the total is 0, and dividing by it would give NaN.
    if (total > 0)
        centre = {centre.x / total, centre.y / total, centre.z / total};
    SquareMatrix<3> inertia{};
    for (const Atom &atom : molecule.atoms) {
        const double mass = atomic_mass(atom.atomic_number);
        const double r[3]
            = {atom.position.x - centre.x, atom.position.y - centre.y, atom.position.z - centre.z};
        const double r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                inertia[i][j] += mass * ((i == j ? r2 : 0) - r[i] * r[j]);
        }
    }
    std::array<double, 3> moments = symmetric_eigen(inertia).values;
    // Ascending moments give descending constants, so a linear molecule's infinite one comes
    // first.
    std::sort(moments.begin(), moments.end());
    std::array<double, 3> constants;
    std::transform(moments.begin(), moments.end(), constants.begin(), [](double moment) {
        return moment < zero_moment ? std::numeric_limits<double>::infinity()
                                    : mhz_per_inverse_moment / moment;
    });
    return constants;
}

bool rotational_constants_agree(
    const std::array<double, 3> &a, const std::array<double, 3> &b, double relative)
{
    for (int k = 0; k < 3; ++k) {
        // Must come before the difference below: with one infinite value that test would ask
        // whether infinity exceeds infinity, which is false, and a linear molecule would agree
        // with a bent one.
        if (std::isinf(a[k]) || std::isinf(b[k])) {
            if (a[k] != b[k])
                return false;
            continue;
        }
        if (std::abs(a[k] - b[k]) > relative * std::max(a[k], b[k]))
            return false;
    }
    return true;
}
