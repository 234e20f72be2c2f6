/*
 * Finds bonded pairs from distances and covalent radii alone. Atoms are first hashed into cubic
 * cells, then each is compared with the atoms in its own and the 26 adjoining cells. The pairs
 * found are sorted at the end, since the cells are visited by position and not by atom index.
 */
#include "chem/bonds.h"

#include "chem/elements.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

constexpr double tolerance = 0.45;
constexpr double too_close = 0.1;

struct Cell
{
    qint64 x = 0, y = 0, z = 0;

    friend bool operator==(const Cell &, const Cell &) = default;
    friend size_t qHash(const Cell &cell, size_t seed = 0)
    {
        return qHashMulti(seed, cell.x, cell.y, cell.z);
    }
};

// Far-out coordinates share the outermost cells instead of overflowing the index.
qint64 cell_index(double coordinate, double cell_size)
{
    // Small enough that qint64 holds it and the neighbour offsets of 1 cannot overflow.
    constexpr double limit = 1e12;
    return qint64(std::clamp(std::floor(coordinate / cell_size), -limit, limit));
}

// An atom missing from the element table counts as radius 0, so it bonds to carbon only below 0 +
// 0.76 + 0.45 = 1.21 Å.
double radius(const Atom &atom)
{
    const Element *known = element(atom.atomic_number);
    return known ? known->covalent_radius : 0;
}

} // namespace

QList<Bond> find_bonds(const Molecule &molecule)
{
    const QList<Atom> &atoms = molecule.atoms;
    double largest_radius = 0;
    for (const Atom &atom : atoms)
        largest_radius = std::max(largest_radius, radius(atom));
    // No bond can be as long as this, so bonded atoms lie at most one cell apart along each axis.
    // With carbon as the largest atom it is 2 × 0.76 + 0.45 = 1.97 Å.
    const double cell_size = 2 * largest_radius + tolerance;

    const auto cell_of = [cell_size](const Vec3 &p) {
        return Cell{
            cell_index(p.x, cell_size), cell_index(p.y, cell_size), cell_index(p.z, cell_size)};
    };
    QHash<Cell, QList<int>> cells;
    for (int index = 0; index < atoms.size(); ++index)
        cells[cell_of(atoms[index].position)].append(index);

    QList<Bond> bonds;
    for (int index = 0; index < atoms.size(); ++index) {
        const Atom &atom = atoms[index];
        const Cell home = cell_of(atom.position);
        for (qint64 dx = -1; dx <= 1; ++dx) {
            for (qint64 dy = -1; dy <= 1; ++dy) {
                for (qint64 dz = -1; dz <= 1; ++dz) {
                    const auto found = cells.constFind({home.x + dx, home.y + dy, home.z + dz});
                    if (found == cells.cend())
                        continue;
                    for (int other : *found) {
                        // Takes each pair once, from its lower index, which also gives first <
                        // second and skips the atom itself.
                        if (other <= index)
                            continue;
                        const Vec3 &a = atom.position, &b = atoms[other].position;
                        const double distance = std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
                        if (distance > too_close
                            && distance < radius(atom) + radius(atoms[other]) + tolerance)
                            bonds.append({index, other});
                    }
                }
            }
        }
    }
    std::sort(bonds.begin(), bonds.end(), [](const Bond &x, const Bond &y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    return bonds;
}
