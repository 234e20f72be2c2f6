/*
 * Names the folder for a molecule's conformers and hands them, numbered, to the batch writer.
 */
#include "conformers/conformer_batch.h"

#include "batch/batch_writing.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

QString conformer_batch_folder(const QString &input_file)
{
    const QFileInfo input(input_file);
    // completeBaseName() cuts only the last suffix: "/data/a.b.xyz" gives "/data/a.b_conformers".
    return input.absolutePath() + u'/' + input.completeBaseName() + u"_conformers"_s;
}

BatchPlan write_conformer_batch(
    const QString &folder_path, const QString &name, const QList<Molecule> &conformers)
{
    QList<InputMolecule> molecules;
    molecules.reserve(conformers.size());
    // Numbers start at 1, so list index 0 becomes "<name> 1".
    for (qsizetype index = 0; index < conformers.size(); ++index)
        molecules.append({name + u' ' + QString::number(index + 1), conformers[index], {}});
    return write_batch(folder_path, molecules);
}
