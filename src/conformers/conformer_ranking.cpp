#include "conformers/conformer_ranking.h"

#include "batch/batch_ranking.h"
#include "conformers/boltzmann.h"
#include "conformers/kabsch_rmsd.h"
#include "conformers/rotational_constants.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace {

// A conformer kept so far, with what the comparisons of later ones need of it, worked out once
// for each conformer rather than for each comparison.
struct Kept
{
    qsizetype index = 0;
    double relative_energy = 0; // kcal/mol
    CentredStructure structure;
    std::array<double, 3> constants{};
    QList<qsizetype> duplicates;
};

bool same_conformer(const Kept &a, const Kept &b, const RankingSettings &settings)
{
    // Comparing the constants costs nothing more, the superposition a pass over the atoms.
    if (rotational_constants_agree(a.constants, b.constants, settings.rotational_threshold))
        return true;
    const std::optional<double> rmsd = kabsch_rmsd(a.structure, b.structure);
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
        Kept candidate{index, relative, centred_structure(conformer.molecule),
            rotational_constants(conformer.molecule), {}};
        // Kept conformers come in rising energy, so the walk back stops at the first one the
        // energy threshold or more below this one: a conformer is compared only with those whose
        // energies lie within the threshold of its own, not with all. With energies spread over
        // the window that is about threshold ÷ window of all pairs (1/120 with the defaults);
        // all pairs only if every conformer had the same energy.
        Kept *original = nullptr;
        for (qsizetype k = kept.size() - 1;
             k >= 0 && relative - kept[k].relative_energy < settings.energy_threshold; --k) {
            if (same_conformer(kept[k], candidate, settings)) {
                original = &kept[k];
                break;
            }
        }
        if (original)
            original->duplicates.append(index);
        else
            kept.append(std::move(candidate));
    }
    QList<double> relative_energies, energies;
    for (const Kept &each : kept) {
        relative_energies.append(each.relative_energy);
        energies.append(ensemble[each.index].energy);
    }
    const QList<double> weights = boltzmann_weights(relative_energies, settings.temperature);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        RankedConformer ranked;
        ranked.index = kept[i].index;
        ranked.relative_energy = kept[i].relative_energy;
        ranked.weight = weights[i];
        ranked.rmsd_to_lowest = kabsch_rmsd(kept.constFirst().structure, kept[i].structure);
        ranked.duplicates = kept[i].duplicates;
        ranking.conformers.append(ranked);
    }
    ranking.mean_energy = weighted_mean(energies, weights);
    weigh_by_free_energy(ranking, ensemble, settings.temperature);
    return ranking;
}
