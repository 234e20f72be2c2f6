#pragma once

#include "orbitals/orbital_basis.h"
#include "support/recorded.h"

#include <cmath>

// The molden.input and output recorded from the real xtb under tests/fixtures/orbitals.
inline MoldenFile recorded_molden(const QString &name)
{
    const MoldenRead read
        = parse_molden(recorded(QStringLiteral("orbitals/") + name + QStringLiteral(".molden")));
    if (!read.error.isEmpty())
        qFatal("%s: %s", qPrintable(name), qPrintable(read.error));
    return read.file;
}

// An orbital's value at a point, summed over every function of the basis without cut-offs.
inline double orbital_value_at(
    const OrbitalBasis &basis, const QList<double> &coefficients, const Vec3 &point_bohr)
{
    double value = 0;
    for (const BasisShell &shell : basis.shells) {
        const double x = point_bohr.x - shell.centre_bohr.x, y = point_bohr.y - shell.centre_bohr.y,
                     z = point_bohr.z - shell.centre_bohr.z;
        double radial = 0;
        for (qsizetype p = 0; p < shell.exponents.size(); ++p)
            radial
                += shell.coefficients[p] * std::exp(-shell.exponents[p] * (x * x + y * y + z * z));
        const QList<CartesianPowers> functions = cartesian_functions(shell.l);
        for (qsizetype f = 0; f < functions.size(); ++f)
            value += coefficients[shell.first_function + f] * shell.norms[f]
                * std::pow(x, functions[f].x) * std::pow(y, functions[f].y)
                * std::pow(z, functions[f].z) * radial;
    }
    return value;
}
