/*
 * Picks the usable conformers out of a finished batch, and later puts the free energies of a
 * frequency batch onto them. What fails a check is passed over without a report.
 */
#include "conformers/conformer_ensemble.h"

#include "calc/xtb_files.h"
#include "chem/xyz.h"

#include <QDir>
#include <QFile>

BatchEnsemble batch_ensemble(const QList<BatchEntry> &entries)
{
    BatchEnsemble ensemble;
    for (int index = 0; index < entries.size(); ++index) {
        const BatchEntry &entry = entries[index];
        if (entry.state != BatchEntry::State::Done || !entry.result.total_energy)
            continue;
        QFile file(QDir(entry.molecule.folder).filePath(xtb_files::optimised_structure));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const XyzRead read = read_xyz(file.readAll());
        if (read.frames.isEmpty())
            continue;
        ensemble.conformers.append(
            {read.frames.constFirst().molecule, *entry.result.total_energy, std::nullopt});
        // Appended together with the conformer, so both lists keep the same indices: with entries
        // 0 and 2 usable out of three, `entries` is {0, 2} and conformer 1 leads back to entry 2.
        ensemble.entries.append(index);
    }
    return ensemble;
}

void add_free_energies(BatchEnsemble &ensemble, const QList<BatchEntry> &frequency_entries,
    const QList<qsizetype> &conformers)
{
    // Lists of different lengths are paired only as far as the shorter one reaches.
    for (qsizetype index = 0; index < frequency_entries.size() && index < conformers.size();
         ++index) {
        const BatchEntry &entry = frequency_entries[index];
        // An entry that is not done, or an index outside the ensemble, leaves the free energies
        // untouched.
        if (entry.state == BatchEntry::State::Done && conformers[index] >= 0
            && conformers[index] < ensemble.conformers.size())
            ensemble.conformers[conformers[index]].free_energy = entry.result.total_free_energy;
    }
}
