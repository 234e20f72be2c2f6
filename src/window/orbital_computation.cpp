/*
 * Runs reading, grid and surface work in background tasks and hands their answers on as signals.
 * load() must succeed before compute() does anything, and a computed grid must exist before a new
 * isovalue redraws. Each request raises m_generation and its answer carries that number, so
 * later() can drop an answer that was overtaken. File, basis and grid are shared as const objects,
 * so a worker keeps its own alive while this object moves on.
 */
#include "window/orbital_computation.h"

using namespace Qt::StringLiterals;

namespace {

// Surfaces of a grid at ±isovalue.
OrbitalSurfaces surfaces_of(const ScalarGrid &grid, int orbital, double isovalue)
{
    // Both lobes come from the same grid: 0.05 cuts it at +0.05 and at −0.05.
    return {orbital, isosurface(grid, float(isovalue)), isosurface(grid, float(-isovalue))};
}

} // namespace

OrbitalComputation::OrbitalComputation(QObject *parent)
    : QObject(parent)
{ }

OrbitalComputation::~OrbitalComputation() = default;

// Queued, because `then` may lead to a slot that replaces the very task whose callback is still
// running. The number is compared when the call is delivered, not when it is queued, so a request
// made in between still counts.
void OrbitalComputation::later(int generation, std::function<void()> then)
{
    // A request made since replaced the task: its answer is no longer wanted.
    QMetaObject::invokeMethod(
        this,
        [this, then = std::move(then), generation] {
            if (generation == m_generation)
                then();
        },
        Qt::QueuedConnection);
}

void OrbitalComputation::load(const QString &path)
{
    // Empties m_file too, so compute() returns at once until the new file is there and cannot
    // overtake the load.
    clear();
    ++m_generation;
    m_loading = std::make_unique<BackgroundTask<Loaded>>(
        [path](const std::atomic_bool &,
            const BackgroundTask<Loaded>::Progress &) -> std::optional<Loaded> {
            MoldenRead read = read_molden(path);
            // A read error travels as an ordinary answer with null pointers, so that failed() is
            // emitted through later() as well.
            if (!read.error.isEmpty())
                return Loaded{{}, {}, {}, read.error};
            auto file = std::make_shared<const MoldenFile>(std::move(read.file));
            auto basis = std::make_shared<const OrbitalBasis>(orbital_basis(*file));
            return Loaded{file, basis, orbital_levels(*file), {}};
        },
        [](double) {},
        [this, generation = m_generation](const Loaded &answer) {
            later(generation, [this, answer] {
                if (!answer.error.isEmpty()) {
                    emit failed(answer.error);
                    return;
                }
                m_file = answer.file;
                m_basis = answer.basis;
                emit loaded(answer.levels, molecule_of(*m_file));
            });
        });
}

void OrbitalComputation::clear()
{
    // Raised here too, or an answer already queued would bring the forgotten file or grid back.
    ++m_generation;
    m_loading.reset();
    m_computing.reset();
    m_file.reset();
    m_basis.reset();
    m_grid.reset();
    m_grid_orbital = -1;
}

void OrbitalComputation::compute(int orbital)
{
    // A request without a file or with an index outside it is ignored, without a signal and
    // without disturbing the running task.
    if (!m_file || orbital < 0 || orbital >= m_file->orbitals.size())
        return;
    // Copied for the worker, which must not read a member that set_isovalue() can change
    // meanwhile. The old grid stays until the new one arrives.
    const double isovalue = m_isovalue;
    ++m_generation;
    m_computing = std::make_unique<BackgroundTask<Computed>>(
        [file = m_file, basis = m_basis, orbital, isovalue](const std::atomic_bool &stopped,
            const BackgroundTask<Computed>::Progress &report) -> std::optional<Computed> {
            const GridBox box
                = box_around(file->atoms, default_margin_angstrom, default_spacing_angstrom);
            std::optional<QList<ScalarGrid>> grids = orbitals_on_grid(
                *basis, {file->orbitals[orbital].coefficients}, box, stopped, report);
            // A stopped computation returns nothing rather than a partial grid.
            if (!grids || stopped)
                return std::nullopt;
            // One set of coefficients went in, so the first grid is the one wanted.
            auto grid = std::make_shared<const ScalarGrid>(std::move(grids->first()));
            return Computed{grid, surfaces_of(*grid, orbital, isovalue)};
        },
        [this](double share) { emit progress(share); },
        [this, generation = m_generation](const Computed &computed) {
            later(generation, [this, computed] {
                m_grid = computed.grid;
                m_grid_orbital = computed.surfaces.orbital;
                emit surfaces_ready(computed.surfaces);
            });
        });
}

void OrbitalComputation::set_isovalue(double isovalue)
{
    m_isovalue = isovalue;
    // Without a grid the value is only stored, and the next compute() takes it.
    if (m_grid)
        start_surfaces();
}

void OrbitalComputation::start_surfaces()
{
    ++m_generation;
    m_computing = std::make_unique<BackgroundTask<Computed>>(
        [grid = m_grid, orbital = m_grid_orbital, isovalue = m_isovalue](const std::atomic_bool &,
            const BackgroundTask<Computed>::Progress &) -> std::optional<Computed> {
            // Only the surfaces are cut anew; the costly grid is passed through unchanged, so the
            // answer need not set m_grid.
            return Computed{grid, surfaces_of(*grid, orbital, isovalue)};
        },
        [](double) {},
        [this, generation = m_generation](const Computed &computed) {
            later(generation, [this, computed] { emit surfaces_ready(computed.surfaces); });
        });
}
