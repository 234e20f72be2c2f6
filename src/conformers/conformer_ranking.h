#pragma once

#include "chem/molecule.h"

#include <QList>
#include <optional>

// One optimised conformer as the calculation left it.
struct Conformer
{
    Molecule molecule;
    double energy = 0; // Eh
    std::optional<double> free_energy; // G in Eh, where a frequency calculation gave it
};

// How an ensemble is ranked; the defaults are those of common practice with xtb.
struct RankingSettings
{
    double energy_window = 6.0; // kcal/mol above the lowest; conformers beyond it are dropped
    double rmsd_threshold = 0.125; // Å
    double energy_threshold = 0.05; // kcal/mol
    double rotational_threshold = 0.01; // relative: 1 %
    double temperature = 298.15; // K
};

// A conformer kept by the ranking.
struct RankedConformer
{
    qsizetype index = 0; // in the ensemble given
    double relative_energy = 0; // kcal/mol above the lowest
    double weight = 0; // Boltzmann weight by energy, 0 to 1
    std::optional<double> relative_free_energy; // kcal/mol above the lowest G, where given
    std::optional<double> free_energy_weight; // Boltzmann weight by G among those with one
    std::optional<double> rmsd_to_lowest; // Å; empty when the atoms do not match
    QList<qsizetype> duplicates; // indices of the conformers dropped as its duplicates
};

struct ConformerRanking
{
    QList<RankedConformer> conformers; // unique, within the window, lowest first
    qsizetype above_window = 0; // how many were dropped for their energy
    double mean_energy = 0; // Eh, Boltzmann-weighted over `conformers`
    std::optional<double> mean_free_energy; // Eh, over those with G
};

// Sorts `ensemble` by energy, drops the conformers above the energy window and the duplicates,
// and weighs the rest. Two conformers are duplicates when their energies differ by less than the
// energy threshold and either their RMSD after superposition is below the RMSD threshold or all
// three rotational constants agree within the relative threshold (the same structure with
// equivalent atoms swapped, such as a methyl group's hydrogens); the lower one is kept. A mirror
// image has the same rotational constants, so mirror-image conformers of one energy (butane's
// two gauche forms) count as one.
ConformerRanking rank_conformers(const QList<Conformer> &ensemble, const RankingSettings &settings);
