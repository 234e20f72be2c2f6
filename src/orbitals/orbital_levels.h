#pragma once

#include "orbitals/molden_file.h"

#include <QList>
#include <QString>
#include <optional>

// One orbital as the level diagram and the table name it.
struct OrbitalLevel
{
    int orbital = 0; // index into MoldenFile::orbitals
    Spin spin = Spin::alpha;
    double energy_ev = 0;
    double occupation = 0;
    QString name; // "HOMO", "HOMO−1", "LUMO+2" (counted within its spin)
    bool occupied() const { return occupation >= 0.5; }
};

// The orbitals of each spin, from the lowest energy up. xtb writes a restricted wave function
// with α orbitals only, singly occupied ones included; β orbitals come only from files of other
// programs, and then the diagram has two columns.
struct OrbitalLevels
{
    QList<OrbitalLevel> alpha;
    QList<OrbitalLevel> beta;

    bool open_shell() const { return !beta.isEmpty(); }
    const QList<OrbitalLevel> &of(Spin spin) const { return spin == Spin::alpha ? alpha : beta; }
    // Indices into of(spin).
    std::optional<int> homo(Spin spin) const;
    std::optional<int> lumo(Spin spin) const;
    // LUMO − HOMO of one spin, in eV.
    std::optional<double> gap_ev(Spin spin) const;
};

// xtb's own conversion (its printed eV are Eh times this).
inline constexpr double ev_per_hartree = 27.21138505;

// The levels of a Molden file's orbitals. An orbital holding at least half an electron counts as
// occupied, as xtb counts it: Fermi smearing leaves fractions.
OrbitalLevels orbital_levels(const MoldenFile &file);

// Levels closer than this are drawn side by side as one degenerate level.
inline constexpr double degenerate_within_ev = 0.01;
