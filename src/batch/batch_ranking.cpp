/*
 * Ranks a batch's molecules by total energy. Done molecules alone set the reference, while
 * unconverged ones are still compared with it and sorted among the rest.
 */
#include "batch/batch_ranking.h"

#include <algorithm>

std::optional<double> lowest_done_energy(const QList<BatchEntry> &entries)
{
    std::optional<double> lowest;
    for (const BatchEntry &entry : entries) {
        if (entry.state == BatchEntry::State::Done && entry.result.total_energy)
            lowest
                = std::min(lowest.value_or(*entry.result.total_energy), *entry.result.total_energy);
    }
    return lowest;
}

std::optional<double> energy_above(const BatchEntry &entry, std::optional<double> lowest)
{
    const bool has_structure
        = entry.state == BatchEntry::State::Done || entry.state == BatchEntry::State::NotConverged;
    if (!has_structure || !entry.result.total_energy || !lowest)
        return std::nullopt;
    // For -10.000 against a reference of -10.002 hartree this gives 0.002 × 627.5095, about 1.26
    // kcal/mol. An unconverged molecule can lie below the reference and come out negative.
    return (*entry.result.total_energy - *lowest) * kcal_per_mol_per_hartree;
}

QList<int> by_energy(const QList<BatchEntry> &entries)
{
    QList<int> indices;
    for (int index = 0; index < entries.size(); ++index) {
        const BatchEntry &entry = entries[index];
        if ((entry.state == BatchEntry::State::Done
                || entry.state == BatchEntry::State::NotConverged)
            && entry.result.total_energy)
            indices << index;
    }
    // Stable, so equal energies keep the batch's order. The filter above guarantees that both
    // energies exist.
    std::stable_sort(indices.begin(), indices.end(), [&entries](int a, int b) {
        return *entries[a].result.total_energy < *entries[b].result.total_energy;
    });
    return indices;
}
