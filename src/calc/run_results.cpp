/*
 * Reads the files a run left in its folder into one value. A predicate decides which files belong
 * to the run, RunFolder applies it before any file is used, and the parsers for the single formats
 * do the rest. A file that cannot be read adds a line to the problems and leaves the other results
 * untouched, so a partly failed run still shows what it has. The optimised structure is read
 * first, because judging the optimisation log needs its atom count.
 */
#include "calc/run_results.h"

#include "calc/xtb_files.h"
#include "chem/g98.h"
#include "chem/partial_charges.h"
#include "chem/vibspectrum.h"
#include "tools/tr.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using namespace xtb_files;

// Content, or the reason the file could not be opened. An empty file is content without an error,
// so callers test the error and not the bytes.
struct Bytes
{
    QByteArray bytes;
    QString error;
};

Bytes read_bytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, Tr::tr("无法读取：") + file.errorString()};
    return {file.readAll(), {}};
}

// Reads the run's file `name` when the run wrote it; a failure goes into `problems`.
class RunFolder
{
public:
    // The predicate and the problem list are held by reference and must outlive this object.
    RunFolder(const QString &folder, const std::function<bool(const QString &)> &own,
        QStringList &problems)
        : m_folder(folder)
        , m_own(own)
        , m_problems(problems)
    { }

    QString path(const QString &name) const { return QDir(m_folder).filePath(name); }
    bool written(const QString &name) const { return m_own(name); }

    // Empty both for a file that is not the run's and for one that cannot be opened; only the
    // second is noted as a problem.
    std::optional<QByteArray> bytes(const QString &name) const
    {
        if (!written(name))
            return std::nullopt;
        const Bytes read = read_bytes(path(name));
        if (!read.error.isEmpty()) {
            problem(name, read.error);
            return std::nullopt;
        }
        return read.bytes;
    }

    void problem(const QString &name, const QString &error) const
    {
        m_problems << name + Tr::tr("：") + error;
    }

private:
    QString m_folder;
    const std::function<bool(const QString &)> &m_own;
    QStringList &m_problems;
};

// The whole frames of the optimisation log. A stopped run may have left its last frame
// half-written; the frames before it still show the path. An optimisation of a single atom has
// no cycles, and xtb leaves its log empty.
TrajectoryFile read_path(const RunFolder &folder, const std::optional<Molecule> &optimised)
{
    if (!folder.written(optimisation_path))
        return {};
    const IndexedTrajectory path = index_trajectory(folder.path(optimisation_path));
    const bool single_atom = optimised && optimised->atoms.size() == 1;
    // The error is passed over only for exactly one atom and no frames. With two atoms, or with no
    // optimised structure to count, it is reported; the frames found are returned in either case.
    if (!path.error.isEmpty() && !(single_atom && path.trajectory.frame_count() == 0))
        folder.problem(optimisation_path, path.error);
    return path.trajectory;
}

} // namespace

QStringList run_result_files()
{
    // A file read below must be named here too: RunFiles takes a name missing from its snapshot as
    // written whenever the file exists, even if an earlier run left it.
    return {optimised_structure, optimisation_path, vibspectrum, g98, displaced_structure,
        trajectory, charges, bond_orders, molden};
}

RunResults read_run_results(const QString &folder, const RunFiles &written)
{
    return read_run_results(
        folder, [&written](const QString &name) { return written.written(name); });
}

RunResults read_run_results(
    const QString &folder_path, const std::function<bool(const QString &name)> &own)
{
    RunResults results;
    const RunFolder folder(folder_path, own, results.problems);

    if (const std::optional<QByteArray> bytes = folder.bytes(optimised_structure)) {
        const XyzRead read = read_xyz(*bytes);
        // Taking the first frame relies on read_xyz giving at least one frame whenever its error
        // is empty.
        if (read.error.isEmpty())
            results.optimised = read.frames.first().molecule;
        else
            folder.problem(optimised_structure, read.error);
    }
    results.optimisation_path = read_path(folder, results.optimised);

    if (const std::optional<QByteArray> bytes = folder.bytes(vibspectrum)) {
        const VibspectrumRead rows = read_vibspectrum(*bytes);
        if (!rows.error.isEmpty())
            folder.problem(vibspectrum, rows.error);
        // Stays empty when g98.out is not the run's or cannot be opened; the modes are then still
        // built from the vibspectrum rows. Without a readable vibspectrum, g98.out is not looked
        // at.
        G98Read displacements;
        if (const std::optional<QByteArray> g98_bytes = folder.bytes(g98)) {
            displacements = read_g98(*g98_bytes);
            if (!displacements.error.isEmpty())
                folder.problem(g98, displacements.error);
        }
        results.modes = normal_modes(rows.rows, displacements.modes);
        results.vibrating = displacements.molecule;
    }

    // Only the path is kept, so a damaged file is not noticed here.
    if (folder.written(displaced_structure))
        results.displaced_structure = folder.path(displaced_structure);

    if (const std::optional<QByteArray> bytes = folder.bytes(charges)) {
        PartialChargesRead read = read_partial_charges(*bytes);
        if (read.error.isEmpty())
            results.charges = std::move(read.charges);
        else
            folder.problem(charges, read.error);
    }
    if (const std::optional<QByteArray> bytes = folder.bytes(bond_orders)) {
        BondOrdersRead read = read_bond_orders(*bytes);
        if (read.error.isEmpty())
            results.bond_orders = std::move(read.orders);
        else
            folder.problem(bond_orders, read.error);
    }
    if (folder.written(molden))
        results.molden = folder.path(molden);
    return results;
}

int optimisation_cycles(const XtbResult &result, const RunResults &files)
{
    const int frames = files.optimisation_path.frame_count();
    // With 12 frames in the log and 11 cycles in the output the answer is 12; with no frames it is
    // 11.
    return frames > 0 ? frames : result.optimisation_cycles;
}

StructureRead read_structure(const QString &xyz_path)
{
    // The error tells of the first step that failed, opening or parsing; the molecule is set only
    // when both succeeded.
    const Bytes bytes = read_bytes(xyz_path);
    if (!bytes.error.isEmpty())
        return {std::nullopt, bytes.error};
    const XyzRead read = read_xyz(bytes.bytes);
    if (!read.error.isEmpty())
        return {std::nullopt, read.error};
    return {read.frames.first().molecule, {}};
}
