/*
 * Builds the rows of a batch's table from the prepared molecules and settles which states count as
 * ended.
 */
#include "batch/batch_entry.h"

#include "chem/formula.h"
#include "chem/xyz.h"

#include <QFile>

bool BatchEntry::finished() const
{
    return is_finished(state);
}

bool is_finished(BatchEntry::State state)
{
    using State = BatchEntry::State;
    // Stopped is left out along with Waiting and Running, so a stopped molecule runs again when
    // the batch continues.
    return state == State::Done || state == State::NotConverged || state == State::Failed
        || state == State::Refused;
}

QList<BatchEntry> batch_entries(const QList<BatchMolecule> &molecules)
{
    QList<BatchEntry> entries;
    entries.reserve(molecules.size());
    for (const BatchMolecule &molecule : molecules) {
        BatchEntry entry;
        entry.molecule = molecule;
        if (!molecule.refusal.isEmpty())
            entry.state = BatchEntry::State::Refused;
        QFile file(molecule.xyz_file);
        // A refused molecule has an empty path, so the open fails and its formula stays empty. An
        // unreadable file likewise costs the entry its formula, not its place: indices keep
        // matching `molecules`.
        if (file.open(QIODevice::ReadOnly)) {
            const XyzRead read = read_xyz(file.readAll());
            if (!read.frames.isEmpty())
                entry.formula = hill_formula(read.frames.constFirst().molecule);
        }
        entries << entry;
    }
    return entries;
}

BatchEntry::State state_after(const RunVerdict &verdict)
{
    switch (verdict.outcome) {
    case RunVerdict::Outcome::Completed:
        return BatchEntry::State::Done;
    case RunVerdict::Outcome::NotConverged:
        return BatchEntry::State::NotConverged;
    case RunVerdict::Outcome::Stopped:
        return BatchEntry::State::Stopped;
    case RunVerdict::Outcome::Failed:
    // A run out of reach counts as failed, and so as finished.
    case RunVerdict::Outcome::OutOfReach:
        break;
    }
    return BatchEntry::State::Failed;
}
