/*
 * Ranks finished runs by total energy and words the result as table headers, cells and a note.
 * compare_energies sets aside runs without an energy, sorts the rest and measures each against the
 * lowest; the other functions only read the comparison it returns. Free energies are all or
 * nothing: if one compared run lacks G, the ΔG and G columns vanish from headers and cells alike,
 * and the note says why.
 */
#include "window/energy_comparison.h"

#include "tools/tr.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The aspects whose difference makes energies incomparable, with the form's name for each.
QStringList differences_of(const QList<ComparedRun> &runs)
{
    const QList<std::pair<QString, QString ComparedRun::*>> aspects{
        {Tr::tr("计算级别"), &ComparedRun::method},
        {Tr::tr("溶剂"), &ComparedRun::solvent},
        {Tr::tr("原子组成"), &ComparedRun::formula},
        {Tr::tr("电荷"), &ComparedRun::charge},
        {Tr::tr("自旋多重度"), &ComparedRun::multiplicity},
    };
    QStringList differences;
    for (const auto &[name, field] : aspects) {
        // Comparing with the first run is enough: if none differs from it, all are equal. An empty
        // list never reaches constFirst(), since the test is then not called.
        const bool differ = std::any_of(runs.begin(), runs.end(),
            [&](const ComparedRun &run) { return run.*field != runs.constFirst().*field; });
        if (differ)
            differences << name;
    }
    return differences;
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

EnergyComparison compare_energies(const QList<ComparedRun> &runs)
{
    EnergyComparison comparison;
    QList<ComparedRun> compared;
    for (const ComparedRun &run : runs) {
        if (run.energy)
            compared << run;
        else
            ++comparison.without_energy;
    }
    // Returns before constFirst() below, which needs at least one run. The count of runs without
    // an energy is kept for the note.
    if (compared.isEmpty())
        return comparison;
    // Stable, so runs of equal energy keep the order they were given in. Both energies can be
    // dereferenced because only runs that have one were let through.
    std::stable_sort(compared.begin(), compared.end(),
        [](const ComparedRun &a, const ComparedRun &b) { return *a.energy < *b.energy; });
    comparison.differences = differences_of(compared);
    comparison.free_energies = std::all_of(
        compared.begin(), compared.end(), [](const ComparedRun &run) { return run.free_energy; });

    const double lowest = *compared.constFirst().energy;
    double lowest_g = 0;
    if (comparison.free_energies) {
        // The lowest G may belong to another run than the lowest energy, so the first row's ΔG
        // need not be zero. With energies -10.002 and -10.000 Eh and G of -9.950 and -9.951 Eh,
        // the first row has ΔE 0.00 but ΔG about 0.63 kcal/mol.
        lowest_g = *std::min_element(
            compared.begin(), compared.end(), [](const ComparedRun &a, const ComparedRun &b) {
                return *a.free_energy < *b.free_energy;
            })->free_energy;
    }
    for (const ComparedRun &run : compared) {
        EnergyComparison::Row row;
        row.name = run.name;
        row.energy = *run.energy;
        row.delta_kcal = (row.energy - lowest) * kcal_per_mol_per_hartree;
        row.delta_kj = (row.energy - lowest) * kj_per_mol_per_hartree;
        if (comparison.free_energies) {
            row.free_energy = run.free_energy;
            row.delta_g_kcal = (*run.free_energy - lowest_g) * kcal_per_mol_per_hartree;
            row.delta_g_kj = (*run.free_energy - lowest_g) * kj_per_mol_per_hartree;
        }
        comparison.rows << row;
    }
    return comparison;
}

// The differences first, which are what a comparison is for; the energies themselves after them.
QStringList comparison_headers(const EnergyComparison &comparison)
{
    QStringList headers{Tr::tr("运行"), u"ΔE (kcal/mol)"_s, u"ΔE (kJ/mol)"_s};
    if (comparison.free_energies)
        headers << u"ΔG (kcal/mol)"_s << u"ΔG (kJ/mol)"_s;
    headers << Tr::tr("能量 (Eh)");
    if (comparison.free_energies)
        headers << u"G (Eh)"_s;
    return headers;
}

QList<QStringList> comparison_cells(const EnergyComparison &comparison)
{
    QList<QStringList> cells;
    for (const EnergyComparison::Row &row : comparison.rows) {
        // The cells follow the order of comparison_headers; a column moved in one must move in the
        // other. The optional values are dereferenced only under free_energies, which guarantees
        // that each row has them.
        QStringList line{row.name, fixed(row.delta_kcal, 2), fixed(row.delta_kj, 2)};
        if (comparison.free_energies)
            line << fixed(*row.delta_g_kcal, 2) << fixed(*row.delta_g_kj, 2);
        line << fixed(row.energy, 6);
        if (comparison.free_energies)
            line << fixed(*row.free_energy, 6);
        cells << line;
    }
    return cells;
}

QString comparison_note(const EnergyComparison &comparison)
{
    QStringList notes;
    if (comparison.rows.size() < 2)
        notes << Tr::tr("至少要有两次带总能量的运行才能比较。");
    if (!comparison.differences.isEmpty()) {
        notes << Tr::tr("注意：这些运行的%1不同，比较它们的能量没有意义。")
                     .arg(comparison.differences.join(u'、'));
    }
    if (comparison.without_energy > 0) {
        notes << Tr::tr("另有 %n 次运行没有总能量（失败或停止），没有列入。", nullptr,
            comparison.without_energy);
    }
    // With fewer than two rows the first note already says that nothing can be compared, so the
    // missing ΔG is not mentioned as well.
    if (!comparison.free_energies && comparison.rows.size() >= 2)
        notes << Tr::tr("不是每次运行都有自由能 G（hess 或 ohess 才有），所以没有比较 ΔG。");
    return notes.join(u'\n');
}
