#pragma once

#include "chem/molecule.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What xtb's molden.input holds (the Molden format's [Atoms], [GTO] and [MO] sections). Lengths
// are in Bohr, energies in Hartree.
struct MoldenAtom
{
    int atomic_number = 0;
    Vec3 position_bohr;
};

struct MoldenPrimitive
{
    double exponent = 0; // Bohr⁻², the shell's scale factor applied
    double coefficient = 0; // as written
};

// One shell of contracted Gaussians on an atom; l = 0, 1, 2 for s, p, d.
struct MoldenShell
{
    int atom = 0; // index into MoldenFile::atoms
    int l = 0;
    QList<MoldenPrimitive> primitives;
};

enum class Spin { alpha, beta };

struct MoldenOrbital
{
    double energy_hartree = 0;
    Spin spin = Spin::alpha;
    double occupation = 0;
    QList<double> coefficients; // one per basis function, in the file's order of functions
};

struct MoldenFile
{
    QList<MoldenAtom> atoms;
    QList<MoldenShell> shells; // in the file's order, which is the order of the functions
    QList<MoldenOrbital> orbitals; // in the file's order
};

struct MoldenRead
{
    MoldenFile file;
    QString error; // empty on success, else the reason naming the line at fault
};

// Cartesian functions per shell, as [6D] orders them: s 1, p 3 (x, y, z), d 6.
int cartesian_count(int l);

// The number of basis functions of the shells, which every orbital has a coefficient for.
int function_count(const QList<MoldenShell> &shells);

// The index of the highest occupied orbital of the spin; -1 when none is occupied.
qsizetype highest_occupied(const QList<MoldenOrbital> &orbitals, Spin spin = Spin::alpha);

// Reads the text of a Molden file: its sections in any order, unknown sections skipped. Reads
// s, p and Cartesian d shells only (xtb writes no others); spherical d ([5D]) is refused.
MoldenRead parse_molden(const QByteArray &bytes);

// Reads the Molden file at `path`.
MoldenRead read_molden(const QString &path);

// The atoms as a structure in Å, for drawing beside the orbitals.
Molecule molecule_of(const MoldenFile &file);
