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

std::optional<double> kabsch_rmsd(const CentredStructure &a, const CentredStructure &b)
{
    if (a.atomic_numbers != b.atomic_numbers || a.places.isEmpty())
        return {};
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
    const SquareMatrix<4> horn{{
        {xx + yy + zz, yz - zy, zx - xz, xy - yx},
        {yz - zy, xx - yy - zz, xy + yx, zx + xz},
        {zx - xz, xy + yx, -xx + yy - zz, yz + zy},
        {xy - yx, zx + xz, yz + zy, -xx - yy + zz},
    }};
    const SymmetricEigen<4> eigen = symmetric_eigen(horn);
    const double overlap = *std::max_element(eigen.values.begin(), eigen.values.end());
    const double squares = std::max(0.0, a.spread + b.spread - 2 * overlap);
    return std::sqrt(squares / double(p.size()));
}
