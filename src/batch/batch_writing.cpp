/*
 * Writes a prepared batch to disk: a new batch folder, then a numbered folder with one XYZ file
 * for each molecule not refused. The result is whole or nothing, since one failed write removes
 * the batch folder and returns a plan with just the failure.
 */
#include "batch/batch_writing.h"

#include "batch/safe_name.h"
#include "chem/elements.h"
#include "tools/tr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

using namespace Qt::StringLiterals;

namespace {

QString native_path(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Makes the folder `path` unless something is there already.
struct MadeFolder
{
    bool made = false;
    bool taken = false; // a folder or a file was there already
    QString error; // the system's reason when neither
};
MadeFolder make_folder(const QString &path)
{
    std::error_code error;
    // Creating and testing in one call leaves no gap in which another program could take the name.
    // It also returns false without an error when the folder exists, hence the separate look
    // below.
    if (std::filesystem::create_directory(std::filesystem::path(path.toStdU16String()), error))
        return {true, false, {}};
    if (QFileInfo::exists(path))
        return {false, true, {}};
    return {false, false, QString::fromLocal8Bit(error.message())};
}

QByteArray xyz_text(const Molecule &molecule, const QString &name)
{
    QByteArray text = QByteArray::number(molecule.atoms.size()) + '\n' + name.toUtf8() + '\n';
    for (const Atom &atom : molecule.atoms) {
        text += QByteArray(element(atom.atomic_number)->symbol).leftJustified(2);
        for (const double coordinate : {atom.position.x, atom.position.y, atom.position.z})
            text += QByteArray::number(coordinate, 'f', 8).rightJustified(18);
        text += '\n';
    }
    return text;
}

// Why the molecule could not be written into its folder; empty when it was.
QString write_molecule(const BatchMolecule &entry, const Molecule &molecule)
{
    // The batch folder is new: only the system can stop this one.
    if (const MadeFolder folder = make_folder(entry.folder); !folder.made)
        return Tr::tr("无法建立文件夹 %1：%2").arg(native_path(entry.folder), folder.error);
    QFile file(entry.xyz_file);
    const QByteArray text = xyz_text(molecule, entry.name);
    // write() may only fill a buffer, so a full disk can first show at flush().
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
        return Tr::tr("无法写入 %1：%2").arg(native_path(entry.xyz_file), file.errorString());
    return {};
}

} // namespace

QString batch_folder_path(const QStringList &inputs, const QDateTime &now)
{
    // `inputs` must not be empty. One input "mols.sdf" gives "mols_batch" beside it; several give
    // a time-stamped folder beside the first.
    const QFileInfo first(inputs.constFirst());
    if (inputs.size() == 1)
        return first.absolutePath() + u'/' + first.completeBaseName() + u"_batch"_s;
    return first.absolutePath() + u"/batch_"_s + now.toString(u"yyyyMMdd-HHmmss"_s);
}

BatchPlan write_batch(const QString &folder_path, const QList<InputMolecule> &molecules)
{
    BatchPlan plan;
    // Tries "mols_batch", then "mols_batch_2", "mols_batch_3" and so on until a name is free. An
    // error other than a taken name ends the search, as it could otherwise go on for ever.
    for (int suffix = 1; plan.folder.isEmpty(); ++suffix) {
        const QString candidate
            = suffix == 1 ? folder_path : folder_path + u'_' + QString::number(suffix);
        const MadeFolder folder = make_folder(candidate);
        if (folder.made) {
            plan.folder = candidate;
        } else if (!folder.taken) {
            plan.failure
                = Tr::tr("无法建立文件夹 %1：%2").arg(native_path(candidate), folder.error);
            return plan;
        }
    }
    // At least three digits, more for larger batches, so that folders sort in batch order: 12
    // molecules start at "001", 1000 at "0001".
    const qsizetype digits = std::max<qsizetype>(3, QString::number(molecules.size()).size());
    for (qsizetype index = 0; index < molecules.size(); ++index) {
        const InputMolecule &molecule = molecules[index];
        BatchMolecule entry{int(index + 1), molecule.name, {}, {}, molecule.refusal};
        // A refused molecule keeps its number and its place in the plan, but gets no folder or
        // file.
        if (entry.refusal.isEmpty()) {
            const QString safe = safe_file_name(molecule.name);
            entry.folder = plan.folder + u'/'
                + QString::number(entry.number).rightJustified(digits, u'0') + u'_' + safe;
            entry.xyz_file = entry.folder + u'/' + safe + u".xyz"_s;
            if (const QString error = write_molecule(entry, molecule.molecule); !error.isEmpty()) {
                // The folder was newly made by this call, so removing it takes no earlier batch
                // along.
                QDir(plan.folder).removeRecursively();
                return {{}, {}, error};
            }
        }
        plan.molecules.append(entry);
    }
    return plan;
}
