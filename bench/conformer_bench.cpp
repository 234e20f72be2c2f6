#include "conformer_bench.h"

#include "batch/batch_ranking.h"
#include "conformers/conformer_ranking.h"

#include <QElapsedTimer>
#include <cmath>
#include <random>

namespace {

// Each side ranks its ensemble this many times, so that even the small one takes milliseconds.
constexpr int rankings_per_side = 5;

// `count` conformers of one random molecule of `atoms` carbons and hydrogens: each its atoms
// jittered by up to 0.4 Å and turned at random, its energy spread evenly over 0 to 8 kcal/mol as
// a search's are, so a quarter fall outside the 6 kcal/mol window. Seeded: the same every run.
QList<Conformer> synthetic_ensemble(int count, int atoms)
{
    std::mt19937 random(20260423);
    std::uniform_real_distribution<double> box(-4, 4), jitter(-0.4, 0.4), angle(0, 6.283185307),
        energy(0, 8);
    Molecule base;
    for (int atom = 0; atom < atoms; ++atom)
        base.atoms.append(Atom{atom % 3 ? 1 : 6, {box(random), box(random), box(random)}});
    QList<Conformer> ensemble;
    for (int index = 0; index < count; ++index) {
        const double a = angle(random), c = std::cos(a), s = std::sin(a);
        Molecule molecule = base;
        for (Atom &atom : molecule.atoms) {
            const Vec3 p{atom.position.x + jitter(random), atom.position.y + jitter(random),
                atom.position.z + jitter(random)};
            atom.position = {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
        }
        ensemble.append(Conformer{molecule, -80 + energy(random) / kcal_per_mol_per_hartree, {}});
    }
    return ensemble;
}

std::optional<double> timed_rankings(const QList<Conformer> &ensemble, qsizetype &kept)
{
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < rankings_per_side; ++round)
        kept = rank_conformers(ensemble, {}).conformers.size();
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    return kept > 0 ? std::optional(milliseconds) : std::nullopt;
}

} // namespace

std::optional<ConformerRankingBench> bench_conformer_ranking(
    int many, int few, int atoms, int pairs)
{
    const QList<Conformer> large = synthetic_ensemble(many, atoms);
    const QList<Conformer> small = synthetic_ensemble(few, atoms);
    ConformerRankingBench bench;
    const std::optional<PairedRatio> ratio = measure_pairs(
        pairs, [&] { return timed_rankings(large, bench.kept_many); },
        [&] { return timed_rankings(small, bench.kept_few); });
    if (!ratio)
        return std::nullopt;
    bench.ratio = *ratio;
    return bench;
}
