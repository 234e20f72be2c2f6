#pragma once

#include "batch/batch_entry.h"
#include "conformers/conformer_ensemble.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A ranked ensemble as it is shown, exported and kept in the history: each unique conformer with
// the molecule folder its structure is in and the figures of its row.
struct ConformerRow
{
    QString name;
    QString folder; // xtb's files of its final optimisation
    double energy = 0; // Eh
    double relative_energy = 0; // kcal/mol
    double weight = 0; // 0 to 1
    std::optional<double> rmsd_to_lowest; // Å
    std::optional<double> gap; // eV
    std::optional<double> free_energy; // Eh
    std::optional<double> relative_free_energy; // kcal/mol
    std::optional<double> free_energy_weight; // 0 to 1

    friend bool operator==(const ConformerRow &, const ConformerRow &) = default;
};

struct ConformerResults
{
    int generated = 0; // by Open Babel
    int optimised = 0; // done by xtb
    QList<ConformerRow> rows; // unique within the window, lowest first
    double mean_energy = 0; // Eh, Boltzmann-weighted
    std::optional<double> mean_free_energy; // Eh

    friend bool operator==(const ConformerResults &, const ConformerResults &) = default;
};

// The rows of `ranking` over `ensemble`, the conformers of the batch `entries`.
ConformerResults conformer_results(int generated, const QList<BatchEntry> &entries,
    const BatchEnsemble &ensemble, const ConformerRanking &ranking);

// As one text for the history, and back; nothing from a text that is not one.
QString conformer_results_text(const ConformerResults &results);
std::optional<ConformerResults> conformer_results_of(const QString &text);

// The unique conformers in rank order as one XYZ file, each frame's comment line its energy in
// Eh, as ensembles are commonly written; the rows whose structure cannot be read are named in
// `problems` and left out.
QByteArray ensemble_xyz(const ConformerResults &results, QStringList &problems);
