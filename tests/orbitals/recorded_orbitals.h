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

// One row of xtb's table "Orbital Energies and Occupations"; rows xtb leaves out ("...") are
// not listed.
struct PrintedOrbital
{
    int number = 0; // from 1
    QByteArray occupation; // as printed; empty for an empty orbital
    QByteArray hartree, electronvolts;
    bool homo = false;
};

inline QList<PrintedOrbital> printed_orbitals(const QByteArray &output)
{
    const QList<QByteArray> lines = output.split('\n');
    qsizetype at = 0;
    while (at < lines.size() && !lines[at].contains("Orbital Energies and Occupations"))
        ++at;
    while (at < lines.size() && !lines[at].trimmed().startsWith("---"))
        ++at;
    QList<PrintedOrbital> rows;
    for (++at; at < lines.size() && !lines[at].trimmed().startsWith("---"); ++at) {
        QList<QByteArray> fields = lines[at].simplified().split(' ');
        if (fields.first() == "...")
            continue;
        PrintedOrbital row;
        row.homo = fields.last() == "(HOMO)";
        if (fields.last().startsWith('('))
            fields.removeLast();
        row.number = fields.first().toInt();
        row.electronvolts = fields.takeLast();
        row.hartree = fields.takeLast();
        row.occupation = fields.size() == 2 ? fields[1] : QByteArray();
        rows.append(row);
    }
    return rows;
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
