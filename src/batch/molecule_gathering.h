#pragma once

#include "batch/input_molecules.h"

// The molecules of one input converted one at a time and answering in any order, gathered into
// the input's order; `done` is called once the last is in.
class MoleculeGathering
{
public:
    MoleculeGathering(qsizetype count, InputDone done);

    void put(qsizetype index, const InputMolecule &molecule);
    // A molecule could not be converted for a reason that stops the whole input (obabel could
    // not be started); the first such reason becomes the input's failure.
    void fail(const QString &failure);

private:
    void count_one();

    InputRead m_read;
    qsizetype m_missing = 0;
    InputDone m_done;
};
