/*
 * Turns a run request and an XYZ file into xtb's argument vector, or into a reason not to run. One
 * helper builds the command for both entry points, so a run prepared earlier gets the same
 * arguments again from the same request. The full preparation also changes the input's folder: it
 * may write the MD input and delete a leftover GFN-FF topology.
 */
#include "calc/xtb_preparation.h"

#include "calc/md_input.h"
#include "calc/structure_check.h"
#include "calc/xtb_command.h"
#include "calc/xtb_files.h"
#include "tools/obabel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

XtbCommand command_for(const RunRequest &request, const QString &xyz_file)
{
    return build_xtb_command({
        .xyz_file = xyz_file,
        .method = request.method,
        .task = request.task,
        .convergence = request.convergence,
        .charge = request.charge,
        .spin = request.multiplicity,
        .solvent = request.solvent,
        .custom_params = request.extra_arguments,
        .molden = request.molden,
    });
}

} // namespace

// Touches no files and gives no reason: an end other than Complete, such as SpinNotWhole, yields
// an empty list.
QStringList xtb_arguments(const RunRequest &request, const QString &xyz_file)
{
    const XtbCommand command = command_for(request, xyz_file);
    return command.end == CommandEnd::Complete ? command.arguments : QStringList();
}

XtbPreparation prepare_xtb_run(const RunRequest &request, const QString &xyz_file)
{
    XtbPreparation prepared;
    // Returns a copy of what is prepared so far, so notes already made reach the caller with the
    // refusal, and the arguments, set only at the very end, stay empty.
    const auto refuse = [&prepared](SessionNote note) {
        prepared.refusal = std::move(note);
        return prepared;
    };
    const XtbCommand command = command_for(request, xyz_file);
    if (command.end == CommandEnd::UnknownMethod)
        return refuse({SessionNote::Kind::UnknownMethod});
    const QString folder = QFileInfo(xyz_file).path();
    if (request.task == u"md"_s) {
        const MdInputWrite written = write_md_input(folder, request.md_text);
        if (!written.error.isEmpty())
            return refuse({SessionNote::Kind::MdInputFailed, written.error});
        prepared.notes << SessionNote{SessionNote::Kind::MdInputWritten, written.path};
    }
    // Tested after the MD input is written, so an MD request refused here still carries the
    // MdInputWritten note.
    if (command.end == CommandEnd::SpinNotWhole)
        return refuse({SessionNote::Kind::SpinNotWhole});
    if (command.end == CommandEnd::CustomNotSplittable)
        return refuse({SessionNote::Kind::ExtraArgumentsNotSplittable});
    // A file that cannot be opened is left to the run, which reports why.
    if (QFile file(xyz_file); file.open(QIODevice::ReadOnly)) {
        if (const auto refusal
            = check_structure(file.readAll(), base_name(xyz_file), command.arguments))
            return refuse({SessionNote::Kind::StructureRefused, {}, false, refusal});
    }
    // xtb reads a GFN-FF topology left in its folder whenever the atom count matches, even
    // one written for another molecule, and then computes that molecule's bonds.
    if (command.arguments.contains(u"--gfnff"_s)) {
        // Comes after the last check, so a refused structure leaves the topology in place.
        const QString topology = QDir(folder).filePath(xtb_files::gfnff_topology);
        if (QFileInfo::exists(topology) && QFile::remove(topology))
            prepared.notes << SessionNote{SessionNote::Kind::TopologyRemoved};
    }
    prepared.arguments = command.arguments;
    return prepared;
}
