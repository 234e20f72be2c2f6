#pragma once

#include "orbitals/orbital_basis.h"

#include <QList>
#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// Grid points (i, j, k) at origin + spacing · (i, j, k), i < counts[0], j < counts[1],
// k < counts[2]; in Bohr, as cube files give them.
struct GridBox
{
    Vec3 origin_bohr;
    double spacing_bohr = 0;
    std::array<int, 3> counts{};

    qsizetype point_count() const { return qsizetype(counts[0]) * counts[1] * counts[2]; }
    Vec3 point_bohr(int i, int j, int k) const
    {
        return {origin_bohr.x + i * spacing_bohr, origin_bohr.y + j * spacing_bohr,
            origin_bohr.z + k * spacing_bohr};
    }
};

// xtb's basis is a small valence one: in water, ethylene, the methyl radical and SF6 every
// orbital, virtual ones too, is below 0.01 a.u. (a fifth of the default isovalue) beyond 2.1 Å
// from its nearest atom. 3 Å leaves room for smaller isovalues and holds all but a few tenths
// of a percent of each orbital's |ψ|².
inline constexpr double default_margin_angstrom = 3;
// Five points per Å draw a smooth surface at the default isovalue; halving it costs eight times
// as many points.
inline constexpr double default_spacing_angstrom = 0.2;

// The smallest box of the given spacing that holds every atom with `margin_angstrom` around it,
// centred on the atoms.
GridBox box_around(const QList<MoldenAtom> &atoms, double margin_angstrom, double spacing_angstrom);

// Values at the points of a box, one float each: point (i, j, k) at (i · ny + j) · nz + k, z
// fastest, as cube files list them.
struct ScalarGrid
{
    GridBox box;
    std::vector<float> values;

    float at(int i, int j, int k) const
    {
        return values[std::size_t((qsizetype(i) * box.counts[1] + j) * box.counts[2] + k)];
    }
};

// Told the share of the points done, from 0 to 1, on the calling thread.
using GridProgress = std::function<void(double share)>;

// The values of the orbitals with the given coefficients (one per basis function, as
// MoldenOrbital has them) at every point of the box, one grid per orbital. Each point sees only
// the shells whose cut-off radius reaches its part of the box, so the cost grows with the atoms
// near each point. The box is split into slabs shared by as many threads as the machine has
// cores, while the calling thread waits and tells the progress after each slab. Empty when
// `stopped` became true before the end.
std::optional<QList<ScalarGrid>> orbitals_on_grid(const OrbitalBasis &basis,
    const QList<QList<double>> &coefficients, const GridBox &box, const std::atomic_bool &stopped,
    const GridProgress &progress);
