#pragma once

#include "batch/batch_entry.h"

#include <optional>

inline constexpr double kcal_per_mol_per_hartree = 627.5094740631;

// The reference of the batch's ΔE: the lowest energy of the molecules done. A molecule whose
// optimisation did not converge has no minimum's energy and is never the reference.
std::optional<double> lowest_done_energy(const QList<BatchEntry> &entries);

// The entry's energy above the reference in kcal/mol; none without both energies.
std::optional<double> energy_above(const BatchEntry &entry, std::optional<double> lowest);

// The molecules that have a structure worth exporting (done, or not converged), lowest energy
// first; their indices in `entries`.
QList<int> by_energy(const QList<BatchEntry> &entries);
