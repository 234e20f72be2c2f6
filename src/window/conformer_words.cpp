/*
 * Turns a ranked ensemble into text: a summary, the table's headings, and its cells, rounded for
 * the screen or with more digits for CSV. One builder makes the cells for both outputs, so they
 * differ in digits but not in columns or row order. Headings and cells ask the same question about
 * free energies, so the two extra columns appear in both or in neither.
 */
#include "window/conformer_words.h"

#include "tools/tr.h"
#include "window/table_text.h"

using namespace Qt::StringLiterals;

namespace {

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString optional_fixed(const std::optional<double> &value, int decimals)
{
    return value ? fixed(*value, decimals) : QString();
}

QString percent(const std::optional<double> &weight, int decimals)
{
    // The weight is held as a fraction: 0.256 with one decimal reads "25.6". A missing weight
    // leaves its cell empty.
    return weight ? fixed(*weight * 100, decimals) : QString();
}

// The cells of the table, shown with the digits that matter or with all of them.
QList<QStringList> cells(const ConformerResults &results, bool all_digits)
{
    // Decided once for the whole table, not row by row: a row lacking these values still gets both
    // cells, empty, so each row has nine cells under nine headings, or seven under seven.
    const bool free = has_free_energies(results);
    QList<QStringList> rows;
    for (qsizetype rank = 0; rank < results.rows.size(); ++rank) {
        const ConformerRow &row = results.rows[rank];
        // The rank is just the row's place counted from 1; nothing is sorted here, so the rows
        // must arrive ranked. The order of the cells has to match conformer_headings.
        QStringList cells{QString::number(rank + 1), row.name,
            fixed(row.relative_energy, all_digits ? 6 : 2), percent(row.weight, all_digits ? 4 : 1),
            fixed(row.energy, all_digits ? 10 : 8), optional_fixed(row.rmsd_to_lowest, 3),
            optional_fixed(row.gap, all_digits ? 6 : 3)};
        if (free) {
            cells << optional_fixed(row.relative_free_energy, all_digits ? 6 : 2)
                  << percent(row.free_energy_weight, all_digits ? 4 : 1);
        }
        rows << cells;
    }
    return rows;
}

} // namespace

bool has_free_energies(const ConformerResults &results)
{
    return std::any_of(results.rows.cbegin(), results.rows.cend(),
        [](const ConformerRow &row) { return row.free_energy.has_value(); });
}

QString conformer_summary_words(const ConformerResults &results)
{
    QString text = Tr::tr("生成 %1 个 → 优化 %2 个 → 能量窗口内不重复 %3 个")
                       .arg(results.generated)
                       .arg(results.optimised)
                       .arg(results.rows.size());
    if (!results.rows.isEmpty())
        text += Tr::tr("\n玻尔兹曼加权平均能量：%1 Eh").arg(fixed(results.mean_energy, 8));
    if (results.mean_free_energy)
        text += Tr::tr("；平均自由能 G：%1 Eh").arg(fixed(*results.mean_free_energy, 8));
    return text;
}

QStringList conformer_headings(const ConformerResults &results)
{
    QStringList headings{Tr::tr("排名"), Tr::tr("构象"), u"ΔE (kcal/mol)"_s,
        Tr::tr("玻尔兹曼权重 (%)"), Tr::tr("能量 (Eh)"), Tr::tr("与最低构象的 RMSD (Å)"),
        u"HOMO-LUMO gap (eV)"_s};
    if (has_free_energies(results))
        headings << u"ΔG (kcal/mol)"_s << Tr::tr("G 的玻尔兹曼权重 (%)");
    return headings;
}

QList<QStringList> conformer_cells(const ConformerResults &results)
{
    return cells(results, false);
}

QByteArray conformer_csv(const ConformerResults &results)
{
    return csv_bytes(conformer_headings(results), cells(results, true));
}
