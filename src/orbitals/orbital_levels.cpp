/*
 * Turns a Molden file's orbitals into one energy-sorted list of levels per spin, with names
 * counted from the frontier. The lookups scan those lists again instead of storing the frontier,
 * so positions and names agree only while the order and occupations stay as built. Each spin has
 * its own frontier and gap.
 */
#include "orbitals/orbital_levels.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Names each level by its place from the frontier: HOMO, HOMO−1, …; LUMO, LUMO+1, ….
void name_levels(QList<OrbitalLevel> &levels)
{
    // Stays −1 when nothing is occupied, which makes the lowest level the LUMO.
    int homo = -1;
    for (qsizetype at = 0; at < levels.size(); ++at) {
        if (levels[at].occupied())
            homo = int(at);
    }
    // With occupations 2, 2, 0, 0 in energy order, homo is 1 and the names run HOMO−1, HOMO, LUMO,
    // LUMO+1.
    for (qsizetype at = 0; at < levels.size(); ++at) {
        const int from_homo = int(at) - homo;
        if (from_homo <= 0)
            levels[at].name = from_homo == 0 ? u"HOMO"_s : u"HOMO−%1"_s.arg(-from_homo);
        else
            levels[at].name = from_homo == 1 ? u"LUMO"_s : u"LUMO+%1"_s.arg(from_homo - 1);
    }
}

} // namespace

std::optional<int> OrbitalLevels::homo(Spin spin) const
{
    const QList<OrbitalLevel> &levels = of(spin);
    for (qsizetype at = levels.size() - 1; at >= 0; --at) {
        if (levels[at].occupied())
            return int(at);
    }
    return std::nullopt;
}

std::optional<int> OrbitalLevels::lumo(Spin spin) const
{
    const std::optional<int> highest = homo(spin);
    // Without an occupied level the lowest one is the LUMO; when the topmost level is occupied
    // there is none.
    const int next = highest ? *highest + 1 : 0;
    return next < of(spin).size() ? std::optional<int>(next) : std::nullopt;
}

std::optional<double> OrbitalLevels::gap_ev(Spin spin) const
{
    const std::optional<int> occupied = homo(spin);
    const std::optional<int> empty = lumo(spin);
    if (!occupied || !empty)
        return std::nullopt;
    return of(spin)[*empty].energy_ev - of(spin)[*occupied].energy_ev;
}

OrbitalLevels orbital_levels(const MoldenFile &file)
{
    OrbitalLevels levels;
    for (qsizetype at = 0; at < file.orbitals.size(); ++at) {
        const MoldenOrbital &orbital = file.orbitals[at];
        (orbital.spin == Spin::alpha ? levels.alpha : levels.beta)
            .append({int(at), orbital.spin, orbital.energy_hartree * ev_per_hartree,
                orbital.occupation, {}});
    }
    for (QList<OrbitalLevel> *spin : {&levels.alpha, &levels.beta}) {
        // Sorting must come before naming, which counts positions. Equal energies keep the file's
        // order, and `orbital` still holds the index from before the sort.
        std::stable_sort(spin->begin(), spin->end(),
            [](const OrbitalLevel &a, const OrbitalLevel &b) { return a.energy_ev < b.energy_ev; });
        name_levels(*spin);
    }
    return levels;
}
