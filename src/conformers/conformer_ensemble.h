#pragma once

#include "batch/batch_entry.h"
#include "conformers/conformer_ranking.h"

#include <QList>

// The optimised conformers of a batch: each molecule done, with the structure xtb left in its
// folder and the energy it printed. Those that failed, did not converge or whose structure is
// unreadable are left out.
struct BatchEnsemble
{
    QList<Conformer> conformers;
    QList<int> entries; // the batch entry of each conformer
};

BatchEnsemble batch_ensemble(const QList<BatchEntry> &entries);

// Adds the free energies of a frequency batch run on some of the ensemble's conformers:
// `frequency_entries[i]` ran on conformer `conformers[i]`.
void add_free_energies(BatchEnsemble &ensemble, const QList<BatchEntry> &frequency_entries,
    const QList<qsizetype> &conformers);
