/*
 * Measures how the cost of computing an orbital on a grid grows from propane to a larger molecule.
 * bench_molden gets a molecule's orbitals by running obabel and then xtb, grid_case prepares the
 * input, and timed_grid times the grid alone. After the pairs, the larger grid is computed once
 * more and its surfaces are timed once.
 */
#include "orbital_bench.h"

#include "orbitals/marching_cubes.h"
#include "orbitals/molden_file.h"
#include "orbitals/orbital_grid.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr double bench_spacing_angstrom = 0.2;
// Used with both signs, as an orbital has positive and negative lobes.
constexpr float bench_isovalue = 0.05f;
// Each side computes its grid this many times, so that even propane's takes tens of
// milliseconds, well above the threads' start.
constexpr int grids_per_side = 5;

// Runs `program` in `folder`; its error stream and exit code on failure, else empty.
QString run_in(const QString &folder, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // With the streams merged, the text given on failure is the end of whatever the program
    // printed, up to 400 bytes; it is empty if the program never started.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return program + u" failed: "_s + QString::fromUtf8(process.readAll().right(400));
    return {};
}

} // namespace

std::optional<MoldenFile> bench_molden(const QString &smiles, QString &failure)
{
    const QTemporaryDir folder;
    failure = run_in(folder.path(), u"obabel"_s,
        {u"-:"_s + smiles, u"--gen3d"_s, u"-oxyz"_s, u"-O"_s, u"molecule.xyz"_s});
    // xtb reads the molecule.xyz that obabel has just written, so it runs only if that step
    // succeeded.
    if (failure.isEmpty())
        failure = run_in(folder.path(), u"xtb"_s, {u"molecule.xyz"_s, u"--sp"_s, u"--molden"_s});
    if (!failure.isEmpty())
        return std::nullopt;
    // Must be read before returning, when the temporary folder is deleted.
    const MoldenRead read = read_molden(folder.filePath(u"molden.input"_s));
    failure = read.error;
    return read.error.isEmpty() ? std::optional(read.file) : std::nullopt;
}

namespace {

// What a grid needs, prepared beforehand so that building it stays out of the timing.
struct GridCase
{
    OrbitalBasis basis;
    QList<double> homo;
    GridBox box;
};

// The index from highest_occupied is used directly, so the file must have an occupied orbital.
GridCase grid_case(const MoldenFile &file)
{
    return {orbital_basis(file), file.orbitals[highest_occupied(file.orbitals)].coefficients,
        box_around(file.atoms, default_margin_angstrom, bench_spacing_angstrom)};
}

std::optional<double> timed_grid(const GridCase &grid, std::optional<ScalarGrid> *kept = nullptr)
{
    const std::atomic_bool never = false;
    QElapsedTimer timer;
    timer.start();
    std::optional<QList<ScalarGrid>> values;
    for (int round = 0; round < grids_per_side; ++round)
        values = orbitals_on_grid(grid.basis, {grid.homo}, grid.box, never, {});
    // The mean for one grid: five grids in 50 ms give 10.
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6 / grids_per_side;
    if (!values)
        return std::nullopt;
    if (kept)
        *kept = values->first();
    return milliseconds;
}

} // namespace

std::optional<OrbitalGridBench> bench_orbital_grid(
    int pairs, const MoldenFile &many, QString &failure)
{
    const std::optional<MoldenFile> few = bench_molden(u"CCC"_s, failure);
    if (!few)
        return std::nullopt;
    const GridCase large = grid_case(many), small = grid_case(*few);
    const std::optional<PairedRatio> ratio = measure_pairs(
        pairs, [&] { return timed_grid(large); }, [&] { return timed_grid(small); });
    // The paired runs keep no values, so one more run of the larger case supplies the grid for the
    // surfaces.
    std::optional<ScalarGrid> values;
    if (!ratio || !timed_grid(large, &values))
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    const qsizetype triangles = isosurface(*values, bench_isovalue).triangles.size()
        + isosurface(*values, -bench_isovalue).triangles.size();
    // The timer is read after both surfaces are done, so its time covers the two together, like
    // the triangle count.
    return OrbitalGridBench{*ratio, int(many.atoms.size()), int(few->atoms.size()),
        large.box.point_count(), small.box.point_count(), double(timer.nsecsElapsed()) / 1e6,
        triangles};
}
