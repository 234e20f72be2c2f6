#include "conformers/conformer_ranking.h"

#include "batch/batch_ranking.h"
#include "conformers/boltzmann.h"
#include "conformers/kabsch_rmsd.h"
#include "conformers/rotational_constants.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// A conformer kept so far, with what the comparisons of later ones need of it.
struct Kept
{
    qsizetype index = 0;
    double relative_energy = 0; // kcal/mol
    std::array<double, 3> constants{};
    QList<qsizetype> duplicates;
};

bool same_conformer(const Molecule &a, const std::array<double, 3> &a_constants, const Molecule &b,
    const std::array<double, 3> &b_constants, const RankingSettings &settings)
{
    // The constants cost nothing more here, the superposition a pass over the atoms.
    if (rotational_constants_agree(a_constants, b_constants, settings.rotational_threshold))
        return true;
    const std::optional<double> rmsd = kabsch_rmsd(a, b);
    return rmsd && *rmsd < settings.rmsd_threshold;
}

// The Boltzmann weights by free energy of the conformers that have one, and their mean G.
void weigh_by_free_energy(
    ConformerRanking &ranking, const QList<Conformer> &ensemble, double temperature)
{
    QList<RankedConformer *> with_g;
    QList<double> free_energies; // Eh
    for (RankedConformer &ranked : ranking.conformers) {
        if (const auto g = ensemble[ranked.index].free_energy) {
            with_g.append(&ranked);
            free_energies.append(*g);
        }
    }
    if (with_g.isEmpty())
        return;
    const double lowest = *std::min_element(free_energies.begin(), free_energies.end());
    QList<double> relative;
    for (const double g : free_energies)
        relative.append((g - lowest) * kcal_per_mol_per_hartree);
    const QList<double> weights = boltzmann_weights(relative, temperature);
    for (qsizetype i = 0; i < with_g.size(); ++i) {
        with_g[i]->relative_free_energy = relative[i];
        with_g[i]->free_energy_weight = weights[i];
    }
    ranking.mean_free_energy = weighted_mean(free_energies, weights);
}

} // namespace

ConformerRanking rank_conformers(const QList<Conformer> &ensemble, const RankingSettings &settings)
{
    ConformerRanking ranking;
    if (ensemble.isEmpty())
        return ranking;
    QList<qsizetype> order(ensemble.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&](qsizetype a, qsizetype b) { return ensemble[a].energy < ensemble[b].energy; });
    const double lowest = ensemble[order.constFirst()].energy;
    QList<Kept> kept;
    for (const qsizetype index : order) {
        const Conformer &conformer = ensemble[index];
        const double relative = (conformer.energy - lowest) * kcal_per_mol_per_hartree;
        if (relative > settings.energy_window) {
            ++ranking.above_window;
            continue;
        }
        const std::array<double, 3> constants = rotational_constants(conformer.molecule);
        // Kept conformers come in rising energy, so only the last few lie within the energy
        // threshold of this one, and the walk back stops at the first that does not: each
        // conformer is compared with those within the threshold (0.05 kcal/mol unless set
        // otherwise) of it, never with all, and the
        // all-pairs cost grows only with how crowded the energies are (quadratic only if every
        // conformer had the same energy).
        Kept *original = nullptr;
        for (qsizetype k = kept.size() - 1;
             k >= 0 && relative - kept[k].relative_energy < settings.energy_threshold; --k) {
            if (same_conformer(ensemble[kept[k].index].molecule, kept[k].constants,
                    conformer.molecule, constants, settings)) {
                original = &kept[k];
                break;
            }
        }
        if (original)
            original->duplicates.append(index);
        else
            kept.append({index, relative, constants, {}});
    }
    QList<double> relative_energies, energies;
    for (const Kept &each : kept) {
        relative_energies.append(each.relative_energy);
        energies.append(ensemble[each.index].energy);
    }
    const QList<double> weights = boltzmann_weights(relative_energies, settings.temperature);
    const Molecule &lowest_molecule = ensemble[kept.constFirst().index].molecule;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        RankedConformer ranked;
        ranked.index = kept[i].index;
        ranked.relative_energy = kept[i].relative_energy;
        ranked.weight = weights[i];
        ranked.rmsd_to_lowest = kabsch_rmsd(lowest_molecule, ensemble[kept[i].index].molecule);
        ranked.duplicates = kept[i].duplicates;
        ranking.conformers.append(ranked);
    }
    ranking.mean_energy = weighted_mean(energies, weights);
    weigh_by_free_energy(ranking, ensemble, settings.temperature);
    return ranking;
}
