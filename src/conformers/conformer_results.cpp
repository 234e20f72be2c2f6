/*
 * Joins the ranking, the ensemble and the batch entries into one row per kept conformer, and
 * stores those rows as JSON text or exports them as a multi-frame XYZ file. The rows hold names,
 * folders and numbers but no structures, so ensemble_xyz() reads each structure again from its
 * folder. Writing and reading the JSON rely on the same key names: a key changed on one side only
 * comes back as zero, empty or absent.
 */
#include "conformers/conformer_results.h"

#include "calc/xtb_files.h"
#include "chem/elements.h"
#include "chem/xyz.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QJsonValue optional_value(const std::optional<double> &value)
{
    // A default QJsonValue is null, so a missing number stays distinct from 0 in the text.
    return value ? QJsonValue(*value) : QJsonValue();
}

std::optional<double> optional_of(const QJsonValue &value)
{
    // Null and a key that is not there both come back as no value.
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

} // namespace

// `ranking` must come from this `ensemble`, and `ensemble` from these `entries`, since they are
// linked by index alone.
ConformerResults conformer_results(int generated, const QList<BatchEntry> &entries,
    const BatchEnsemble &ensemble, const ConformerRanking &ranking)
{
    ConformerResults results;
    results.generated = generated;
    results.optimised = int(ensemble.conformers.size());
    results.mean_energy = ranking.mean_energy;
    results.mean_free_energy = ranking.mean_free_energy;
    for (const RankedConformer &ranked : ranking.conformers) {
        const Conformer &conformer = ensemble.conformers[ranked.index];
        // Two steps lead back to the batch: with ensemble.entries {0, 2}, a ranked index of 1
        // means entry 2.
        const BatchEntry &entry = entries[ensemble.entries[ranked.index]];
        // Filled by position, so the order here must follow the fields of ConformerRow; several
        // neighbours are plain numbers that could be swapped without a compile error.
        results.rows.append(
            {entry.molecule.name, entry.molecule.folder, conformer.energy, ranked.relative_energy,
                ranked.weight, ranked.rmsd_to_lowest, entry.result.homo_lumo_gap,
                conformer.free_energy, ranked.relative_free_energy, ranked.free_energy_weight});
    }
    return results;
}

QString conformer_results_text(const ConformerResults &results)
{
    QJsonArray rows;
    for (const ConformerRow &row : results.rows) {
        rows.append(QJsonObject{
            {u"name"_s, row.name},
            {u"folder"_s, row.folder},
            {u"energy"_s, row.energy},
            {u"relative_energy"_s, row.relative_energy},
            {u"weight"_s, row.weight},
            {u"rmsd_to_lowest"_s, optional_value(row.rmsd_to_lowest)},
            {u"gap"_s, optional_value(row.gap)},
            {u"free_energy"_s, optional_value(row.free_energy)},
            {u"relative_free_energy"_s, optional_value(row.relative_free_energy)},
            {u"free_energy_weight"_s, optional_value(row.free_energy_weight)},
        });
    }
    const QJsonObject whole{
        {u"generated"_s, results.generated},
        {u"optimised"_s, results.optimised},
        {u"mean_energy"_s, results.mean_energy},
        {u"mean_free_energy"_s, optional_value(results.mean_free_energy)},
        {u"rows"_s, rows},
    };
    return QString::fromUtf8(QJsonDocument(whole).toJson(QJsonDocument::Compact));
}

// Refuses only text that is not a JSON object. Within one, a missing or mistyped field takes its
// default, so older or partial text still yields results.
std::optional<ConformerResults> conformer_results_of(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject whole = document.object();
    ConformerResults results;
    results.generated = whole.value(u"generated"_s).toInt();
    results.optimised = whole.value(u"optimised"_s).toInt();
    results.mean_energy = whole.value(u"mean_energy"_s).toDouble();
    results.mean_free_energy = optional_of(whole.value(u"mean_free_energy"_s));
    // A missing `rows` gives an empty array, and so no rows.
    for (const QJsonValue &value : whole.value(u"rows"_s).toArray()) {
        const QJsonObject row = value.toObject();
        results.rows.append({row.value(u"name"_s).toString(), row.value(u"folder"_s).toString(),
            row.value(u"energy"_s).toDouble(), row.value(u"relative_energy"_s).toDouble(),
            row.value(u"weight"_s).toDouble(), optional_of(row.value(u"rmsd_to_lowest"_s)),
            optional_of(row.value(u"gap"_s)), optional_of(row.value(u"free_energy"_s)),
            optional_of(row.value(u"relative_free_energy"_s)),
            optional_of(row.value(u"free_energy_weight"_s))});
    }
    return results;
}

// A conformer whose structure cannot be read is left out and its name added to `problems`, which
// is not cleared first; the others are still written, in the order of the rows.
QByteArray ensemble_xyz(const ConformerResults &results, QStringList &problems)
{
    QByteArray bytes;
    for (const ConformerRow &row : results.rows) {
        QFile file(QDir(row.folder).filePath(xtb_files::optimised_structure));
        // A file that does not open becomes an empty read, so it takes the same path as one
        // without frames.
        const XyzRead read = file.open(QIODevice::ReadOnly) ? read_xyz(file.readAll()) : XyzRead{};
        if (read.frames.isEmpty()) {
            problems << row.name;
            continue;
        }
        const Molecule &molecule = read.frames.constFirst().molecule;
        // Each frame is the atom count, a comment line with the energy in Eh, then one line per
        // atom; frames follow each other with no blank line.
        bytes += QByteArray::number(molecule.atoms.size()) + '\n';
        bytes += "  " + QByteArray::number(row.energy, 'f', 10) + '\n';
        for (const Atom &atom : molecule.atoms) {
            // Padding keeps the columns aligned: 1.5 becomes "1.50000000" with four spaces before
            // it. rightJustified() does not cut longer numbers, and the separate space still keeps
            // them apart. QByteArray::number() writes a decimal point whatever the user's locale.
            bytes += QByteArray(element(atom.atomic_number)->symbol).leftJustified(2) + ' '
                + QByteArray::number(atom.position.x, 'f', 8).rightJustified(14) + ' '
                + QByteArray::number(atom.position.y, 'f', 8).rightJustified(14) + ' '
                + QByteArray::number(atom.position.z, 'f', 8).rightJustified(14) + '\n';
        }
    }
    return bytes;
}
