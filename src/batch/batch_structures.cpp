/*
 * Joins the structures of a batch into one XYZ text, in the order by_energy gives. A structure
 * that cannot be read adds a line to `problems` and is left out, while the others still go in.
 */
#include "batch/batch_structures.h"

#include "batch/batch_ranking.h"
#include "calc/xtb_files.h"
#include "chem/elements.h"
#include "chem/xyz.h"
#include "tools/tr.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// xtb writes its optimised structure only when it optimises.
QString structure_file(const BatchEntry &entry)
{
    // The file's presence decides, not the request's settings; without it the prepared input
    // structure is used.
    const QString optimised = QDir(entry.molecule.folder).filePath(xtb_files::optimised_structure);
    return QFile::exists(optimised) ? optimised : entry.molecule.xyz_file;
}

} // namespace

QByteArray batch_structures_xyz(const QList<BatchEntry> &entries, QStringList &problems)
{
    QByteArray text;
    for (const int index : by_energy(entries)) {
        const BatchEntry &entry = entries[index];
        QFile file(structure_file(entry));
        // A failed open leaves an empty read with no error text, which is how the message below
        // knows to take the file's own reason instead of the parser's.
        const XyzRead read = file.open(QIODevice::ReadOnly) ? read_xyz(file.readAll()) : XyzRead{};
        if (read.frames.isEmpty()) {
            problems << Tr::tr("%1：%2").arg(
                file.fileName(), read.error.isEmpty() ? file.errorString() : read.error);
            continue;
        }
        const Molecule &molecule = read.frames.constFirst().molecule;
        text += QByteArray::number(molecule.atoms.size()) + '\n';
        // One line: a name may not break the frame.
        QString name = entry.molecule.name;
        name.replace(u'\n', u' ').replace(u'\r', u' ');
        // by_energy lists only entries with a total energy, so the dereference holds.
        text += (name + u"  E = "_s + QString::number(*entry.result.total_energy, 'f', 6)
            + u" Eh\n"_s)
                    .toUtf8();
        for (const Atom &atom : molecule.atoms)
            text += QStringLiteral("%1 %2 %3 %4\n")
                        .arg(QString::fromLatin1(element(atom.atomic_number)->symbol), -2)
                        .arg(atom.position.x, 14, 'f', 8)
                        .arg(atom.position.y, 14, 'f', 8)
                        .arg(atom.position.z, 14, 'f', 8)
                        .toUtf8();
    }
    return text;
}
