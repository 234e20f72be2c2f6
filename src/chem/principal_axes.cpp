#include "chem/principal_axes.h"

#include "chem/symmetric_eigen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Matrix = SquareMatrix<3>;

Vec3 cross(const Vec3 &a, const Vec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The eigenvectors of `spread` from the largest eigenvalue to the smallest, the third made to
// complete a right-handed set.
std::array<Vec3, 3> axes_of(const Matrix &spread)
{
    const SymmetricEigen<3> eigen = symmetric_eigen(spread);
    const std::array<double, 3> &values = eigen.values;
    const Matrix &vectors = eigen.vectors;
    std::array<int, 3> order{0, 1, 2};
    std::stable_sort(
        order.begin(), order.end(), [&](int a, int b) { return values[a] > values[b]; });
    const auto column = [&vectors](int c) {
        return Vec3{vectors[0][c], vectors[1][c], vectors[2][c]};
    };
    return {column(order[0]), column(order[1]), cross(column(order[0]), column(order[1]))};
}

// The sum of v vᵀ over `vectors`, scaled to a trace of 1 (zero when they all are).
Matrix normalised_spread(const QList<Vec3> &vectors)
{
    Matrix spread{};
    double trace = 0;
    for (const Vec3 &v : vectors) {
        const double d[3] = {v.x, v.y, v.z};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                spread[i][j] += d[i] * d[j];
            trace += d[i] * d[i];
        }
    }
    for (auto &row : spread) {
        for (double &value : row)
            value = trace > 0 ? value / trace : 0;
    }
    return spread;
}

// The atoms' places from their unweighted centre.
QList<Vec3> from_centre(const Molecule &molecule, Vec3 &centre)
{
    const QList<Atom> &atoms = molecule.atoms;
    centre = {};
    for (const Atom &atom : atoms) {
        centre.x += atom.position.x / atoms.size();
        centre.y += atom.position.y / atoms.size();
        centre.z += atom.position.z / atoms.size();
    }
    QList<Vec3> places;
    places.reserve(atoms.size());
    for (const Atom &atom : atoms) {
        places.append(
            {atom.position.x - centre.x, atom.position.y - centre.y, atom.position.z - centre.z});
    }
    return places;
}

double dot(const Vec3 &a, const Vec3 &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 turned(const Vec3 &a, const Vec3 &b, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * a.x + s * b.x, c * a.y + s * b.y, c * a.z + s * b.z};
}

// Beyond this many atoms, finding the turn that hides none costs more than it shows.
constexpr qsizetype most_atoms_to_separate = 100;
constexpr int turns_tried = 36;

// The axes turned about the first so that the atoms stand furthest apart on the screen, as
// long as the motion keeps out of the line of sight.
std::array<Vec3, 3> keep_atoms_apart(
    const std::array<Vec3, 3> &axes, const QList<Vec3> &places, const QList<Vec3> &displacements)
{
    if (places.size() > most_atoms_to_separate)
        return axes;
    const auto motion_along = [&](const Vec3 &sight) {
        double along = 0;
        for (const Vec3 &d : displacements)
            along += dot(d, sight) * dot(d, sight);
        return along;
    };
    const auto closest_pair = [&](const Vec3 &up) {
        double closest = std::numeric_limits<double>::max();
        for (qsizetype i = 0; i < places.size(); ++i) {
            for (qsizetype j = i + 1; j < places.size(); ++j) {
                const Vec3 d{places[i].x - places[j].x, places[i].y - places[j].y,
                    places[i].z - places[j].z};
                closest = std::min(closest, std::hypot(dot(d, axes[0]), dot(d, up)));
            }
        }
        return closest;
    };
    double total_motion = 0;
    for (const Vec3 &d : displacements)
        total_motion += dot(d, d);
    const double allowed = motion_along(axes[2]) + 0.02 * total_motion;
    std::array<Vec3, 3> best = axes;
    double best_closest = closest_pair(axes[1]);
    for (int turn = 1; turn < turns_tried; ++turn) {
        const double angle = std::numbers::pi * turn / turns_tried;
        const Vec3 up = turned(axes[1], axes[2], angle);
        const Vec3 sight = turned(axes[2], axes[1], -angle);
        if (motion_along(sight) > allowed)
            continue;
        if (const double closest = closest_pair(up); closest > best_closest + 1e-6) {
            best = {axes[0], up, sight};
            best_closest = closest;
        }
    }
    return best;
}

} // namespace

PrincipalAxes principal_axes(const Molecule &molecule)
{
    PrincipalAxes result;
    if (molecule.atoms.isEmpty())
        return result;
    result.axes = axes_of(normalised_spread(from_centre(molecule, result.centre)));
    return result;
}

PrincipalAxes mode_axes(const Molecule &molecule, const QList<Vec3> &displacements)
{
    PrincipalAxes result;
    if (molecule.atoms.isEmpty())
        return result;
    // The displacements decide; the molecule's extent, weighed far less, only chooses among
    // directions in which they are alike, so that as few atoms as may hide one another.
    constexpr double extent_weight = 0.1;
    const Matrix shape = normalised_spread(from_centre(molecule, result.centre));
    Matrix motion = normalised_spread(displacements);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            motion[i][j] += extent_weight * shape[i][j];
    }
    Vec3 centre;
    result.axes = keep_atoms_apart(axes_of(motion), from_centre(molecule, centre), displacements);
    return result;
}
