/*
 * Loads an input file whole, chooses a reader by its suffix and passes the answer on through
 * `checked`. Every path ends there, early failures included, so the caller learns in one way that
 * an input has no usable molecule. Only the readers that use the queue answer later; the others
 * call `done` before read_input returns.
 */
#include "batch/input_reading.h"

#include "batch/converted_input.h"
#include "batch/obabel_output.h"
#include "batch/smiles_input.h"
#include "calc/input_file.h"
#include "chem/xyz.h"
#include "tools/tr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

InputRead xyz_input(const QByteArray &bytes, const QString &shown_path)
{
    const XyzRead read = read_xyz(bytes);
    if (!read.error.isEmpty())
        return {{}, Tr::tr("%1 读不出来：%2").arg(shown_path, read.error)};
    InputRead molecules;
    for (const XyzFrame &frame : read.frames)
        molecules.molecules.append({title_name(frame.comment), frame.molecule, {}});
    return molecules;
}

// An input none of whose molecules can run fails as a whole.
InputRead with_one_usable(InputRead read, const QString &shown_path)
{
    // A reader's own failure says more than the general ones below, so it is kept.
    if (!read.failure.isEmpty())
        return read;
    if (read.molecules.isEmpty()) {
        read.failure = Tr::tr("%1 中没有分子").arg(shown_path);
    } else if (std::all_of(read.molecules.cbegin(), read.molecules.cend(),
                   [](const InputMolecule &molecule) { return !molecule.refusal.isEmpty(); })) {
        // The first refusal speaks for all: with three refused molecules, only the first one's
        // reason is shown. One usable molecule is enough to leave the failure empty.
        read.failure = Tr::tr("%1 中没有一个分子可以计算：%2")
                           .arg(shown_path, read.molecules.constFirst().refusal);
    }
    return read;
}

} // namespace

void read_input(const QString &path, ConversionQueue &queue, std::chrono::milliseconds time_limit,
    InputDone done)
{
    const QString shown_path = QDir::toNativeSeparators(path);
    const auto checked
        = [shown_path, done](const InputRead &read) { done(with_one_usable(read, shown_path)); };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        checked({{}, input_problem_words(InputProblem::NotReadable, path)});
        return;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.trimmed().isEmpty()) {
        checked({{}, Tr::tr("%1 是空的").arg(shown_path)});
        return;
    }
    // Only the part after the last dot counts, in lower case: "a.b.XYZ" is read as "xyz".
    const QString format = QFileInfo(path).suffix().toLower();
    if (format == u"xyz"_s)
        checked(xyz_input(bytes, shown_path));
    else if (format == u"smi"_s || format == u"smiles"_s)
        read_smiles_input(bytes, queue, time_limit, checked);
    else
        read_converted_input(bytes, format, shown_path, queue, time_limit, checked);
}
