#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Energies of several runs side by side, relative to the lowest.

inline constexpr double kcal_per_mol_per_hartree = 627.5095;
inline constexpr double kj_per_mol_per_hartree = 2625.4996;

// A run as a comparison needs it.
struct ComparedRun
{
    QString name; // how the comparison names the run
    QString method, solvent, formula, charge, multiplicity;
    std::optional<double> energy; // Eh
    std::optional<double> free_energy; // Eh
};

struct EnergyComparison
{
    struct Row
    {
        QString name;
        double energy = 0; // Eh
        double delta_kcal = 0; // above the lowest energy
        double delta_kj = 0;
        std::optional<double> free_energy; // Eh
        std::optional<double> delta_g_kcal; // above the lowest free energy
        std::optional<double> delta_g_kj;
    };
    QList<Row> rows; // the runs with an energy, the lowest first
    // ΔG is given only when every compared run has a free energy.
    bool free_energies = false;
    // What the compared runs differ in that makes their energies incomparable, as the form
    // names it ("计算级别", "溶剂", "原子组成", "电荷", "自旋多重度").
    QStringList differences;
    int without_energy = 0; // runs left out: xtb gave them no total energy
};

EnergyComparison compare_energies(const QList<ComparedRun> &runs);

// The table's column titles and its cells as shown.
QStringList comparison_headers(const EnergyComparison &comparison);
QList<QStringList> comparison_cells(const EnergyComparison &comparison);
// What the user must know before reading the table; empty when nothing.
QString comparison_note(const EnergyComparison &comparison);
