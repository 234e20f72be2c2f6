/*
 * Counts down the answers still missing, molecules and failures alike, and hands over the whole
 * read at the last one.
 */
#include "batch/molecule_gathering.h"

MoleculeGathering::MoleculeGathering(qsizetype count, InputDone done)
    : m_missing(count)
    , m_done(std::move(done))
{
    // Sized in advance, so that put can fill any place in any order.
    m_read.molecules.resize(count);
}

void MoleculeGathering::put(qsizetype index, const InputMolecule &molecule)
{
    m_read.molecules[index] = molecule;
    count_one();
}

void MoleculeGathering::fail(const QString &failure)
{
    if (m_read.failure.isEmpty())
        m_read.failure = failure;
    count_one();
}

void MoleculeGathering::count_one()
{
    if (--m_missing == 0)
        m_done(m_read);
}
