#include "conformers/kabsch_rmsd.h"

#include "chem/symmetric_eigen.h"

#include <algorithm>
#include <cmath>

CentredStructure centred_structure(const Molecule &molecule)
{
    const QList<Atom> &atoms = molecule.atoms;
    Vec3 centre;
    for (const Atom &atom : atoms) {
        centre.x += atom.position.x;
        centre.y += atom.position.y;
        centre.z += atom.position.z;
    }
    const double count = double(atoms.size());
    centre = {centre.x / count, centre.y / count, centre.z / count};
    CentredStructure centred;
    centred.atomic_numbers.reserve(atoms.size());
    centred.places.reserve(atoms.size());
    for (const Atom &atom : atoms) {
        const Vec3 place{
            atom.position.x - centre.x, atom.position.y - centre.y, atom.position.z - centre.z};
        centred.spread += place.x * place.x + place.y * place.y + place.z * place.z;
        centred.atomic_numbers.append(atom.atomic_number);
        centred.places.append(place);
    }
    return centred;
}

std::optional<double> kabsch_rmsd(const Molecule &a, const Molecule &b)
{
    return kabsch_rmsd(centred_structure(a), centred_structure(b));
}

namespace {

// Horn's matrix of two centred structures, whose largest eigenvalue is the best overlap and
// whose eigenvector is the rotation, as a unit quaternion, that gives it.
SquareMatrix<4> horn_matrix(const CentredStructure &a, const CentredStructure &b)
{
    const QList<Vec3> &p = a.places, &q = b.places;
    // s[i][j] = Σ p_i q_j over the atoms.
    SquareMatrix<3> s{};
    for (qsizetype k = 0; k < p.size(); ++k) {
        const double pk[3] = {p[k].x, p[k].y, p[k].z}, qk[3] = {q[k].x, q[k].y, q[k].z};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                s[i][j] += pk[i] * qk[j];
        }
    }
    // Kabsch's least squares over proper rotations, through Horn's quaternion form: the largest
    // eigenvalue of this matrix is the largest Σ p·Rq over rotations R, which is Kabsch's sum of
    // singular values with the sign of the smallest turned when the best fit would be a
    // reflection. It needs no singular value decomposition and stays exact for identical
    // structures, where the square roots of an SVD would lose half the digits.
    const double xx = s[0][0], xy = s[0][1], xz = s[0][2];
    const double yx = s[1][0], yy = s[1][1], yz = s[1][2];
    const double zx = s[2][0], zy = s[2][1], zz = s[2][2];
    return {{
        {xx + yy + zz, yz - zy, zx - xz, xy - yx},
        {yz - zy, xx - yy - zz, xy + yx, zx + xz},
        {zx - xz, xy + yx, -xx + yy - zz, yz + zy},
        {xy - yx, zx + xz, yz + zy, -xx - yy + zz},
    }};
}

// The rotation of a unit quaternion (w, x, y, z), or of its inverse.
SquareMatrix<3> rotation_of(double w, double x, double y, double z, bool inverse)
{
    SquareMatrix<3> r{{
        {1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
        {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
        {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)},
    }};
    if (inverse) {
        for (int i = 0; i < 3; ++i) {
            for (int j = i + 1; j < 3; ++j)
                std::swap(r[i][j], r[j][i]);
        }
    }
    return r;
}

Vec3 turned(const SquareMatrix<3> &r, const Vec3 &v)
{
    return {r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z,
        r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
        r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z};
}

double squared_distance(const QList<Vec3> &a, const QList<Vec3> &b)
{
    double sum = 0;
    for (qsizetype k = 0; k < a.size(); ++k) {
        const double dx = a[k].x - b[k].x, dy = a[k].y - b[k].y, dz = a[k].z - b[k].z;
        sum += dx * dx + dy * dy + dz * dz;
    }
    return sum;
}

} // namespace

std::optional<Molecule> superposed(const Molecule &onto, const Molecule &moved)
{
    const CentredStructure a = centred_structure(onto), b = centred_structure(moved);
    if (a.atomic_numbers != b.atomic_numbers || a.places.isEmpty())
        return {};
    const SymmetricEigen<4> eigen = symmetric_eigen(horn_matrix(a, b));
    const std::size_t top = std::size_t(
        std::max_element(eigen.values.begin(), eigen.values.end()) - eigen.values.begin());
    const double w = eigen.vectors[0][top], x = eigen.vectors[1][top], y = eigen.vectors[2][top],
                 z = eigen.vectors[3][top];
    // Of the quaternion's rotation and its inverse, the one that brings `moved` onto `onto`.
    QList<Vec3> best;
    for (const bool inverse : {false, true}) {
        const SquareMatrix<3> r = rotation_of(w, x, y, z, inverse);
        QList<Vec3> places;
        places.reserve(b.places.size());
        for (const Vec3 &place : b.places)
            places.append(turned(r, place));
        if (best.isEmpty() || squared_distance(a.places, places) < squared_distance(a.places, best))
            best = places;
    }
    Vec3 centre;
    for (const Atom &atom : onto.atoms) {
        centre.x += atom.position.x;
        centre.y += atom.position.y;
        centre.z += atom.position.z;
    }
    const double count = double(onto.atoms.size());
    Molecule result = moved;
    for (qsizetype k = 0; k < best.size(); ++k) {
        result.atoms[k].position = {best[k].x + centre.x / count, best[k].y + centre.y / count,
            best[k].z + centre.z / count};
    }
    return result;
}

std::optional<double> kabsch_rmsd(const CentredStructure &a, const CentredStructure &b)
{
    if (a.atomic_numbers != b.atomic_numbers || a.places.isEmpty())
        return {};
    const SymmetricEigen<4> eigen = symmetric_eigen(horn_matrix(a, b));
    const double overlap = *std::max_element(eigen.values.begin(), eigen.values.end());
    const double squares = std::max(0.0, a.spread + b.spread - 2 * overlap);
    return std::sqrt(squares / double(a.places.size()));
}
