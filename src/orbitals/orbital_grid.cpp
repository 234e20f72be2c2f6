/*
 * Evaluates several orbitals at once on a regular grid, with the work spread over threads. The
 * grid is cut into blocks; for each block the shells within reach are found once, summed into a
 * local buffer and copied to the orbitals' grids. Threads take slabs of blocks along x from a
 * shared counter, and since a point belongs to one block they write their values without locking.
 * The calling thread waits and reports progress, and the stop flag makes the workers quit between
 * rows of blocks.
 */
#include "orbitals/orbital_grid.h"

#include "orbitals/atomic_units.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Points along each edge of the blocks whose near shells are found together: big enough that
// finding them costs little, small enough that few shells reach a block but not its points.
constexpr int block_edge = 8;

// Rounds up, so a partial block counts: 17 points make 3 blocks.
int block_count(int points)
{
    return (points + block_edge - 1) / block_edge;
}

// The orbitals' values, a block of points at a time.
class GridKernel
{
public:
    // Keeps references to the basis, the box and the outputs, which must outlive the kernel. Every
    // coefficient list needs one entry per basis function.
    GridKernel(const OrbitalBasis &basis, const QList<QList<double>> &coefficients,
        const GridBox &box, const std::vector<float *> &outputs)
        : m_basis(basis)
        , m_box(box)
        , m_outputs(outputs)
        , m_orbitals(int(coefficients.size()))
    {
        // The norms folded into each orbital's coefficients, function by function.
        m_weights.resize(std::size_t(basis.function_count) * m_orbitals);
        // The orbitals lie side by side for each function, which lets add_shell() run its
        // innermost loop over neighbouring numbers.
        for (const BasisShell &shell : basis.shells)
            for (qsizetype f = 0; f < shell.norms.size(); ++f)
                for (int o = 0; o < m_orbitals; ++o)
                    m_weights[(shell.first_function + f) * m_orbitals + o]
                        = shell.norms[f] * coefficients[o][shell.first_function + f];
    }

    void evaluate_block(int bx, int by, int bz)
    {
        const std::array<int, 3> first{bx * block_edge, by * block_edge, bz * block_edge};
        std::array<int, 3> size{};
        // The last block along an axis may be shorter: 20 points split into 8, 8 and 4.
        for (int axis = 0; axis < 3; ++axis)
            size[axis] = std::min(block_edge, m_box.counts[axis] - first[axis]);
        const int points = size[0] * size[1] * size[2];
        m_sums.assign(std::size_t(points) * m_orbitals, 0.0);
        const Vec3 low = m_box.point_bohr(first[0], first[1], first[2]);
        const Vec3 high = m_box.point_bohr(
            first[0] + size[0] - 1, first[1] + size[1] - 1, first[2] + size[2] - 1);
        for (const BasisShell &shell : m_basis.shells) {
            const Vec3 &c = shell.centre_bohr;
            // Clamping the shell's centre to the block gives the nearest place in it, and a centre
            // inside gives distance 0. With the block from 0 to 3 and the centre at 5, gx is 3 − 5
            // = −2. A shell farther off than its radius is left out for the whole block.
            const double gx = std::clamp(c.x, low.x, high.x) - c.x,
                         gy = std::clamp(c.y, low.y, high.y) - c.y,
                         gz = std::clamp(c.z, low.z, high.z) - c.z;
            if (gx * gx + gy * gy + gz * gz <= shell.radius_bohr * shell.radius_bohr)
                add_shell(shell, first, size);
        }
        for (int i = 0; i < size[0]; ++i)
            for (int j = 0; j < size[1]; ++j)
                for (int k = 0; k < size[2]; ++k) {
                    const std::size_t point = std::size_t((i * size[1] + j) * size[2] + k);
                    // The grid stores z fastest, then y, then x. The product is taken in qsizetype
                    // so that large grids do not overflow an int.
                    const std::size_t index = std::size_t(
                        (qsizetype(first[0] + i) * m_box.counts[1] + first[1] + j) * m_box.counts[2]
                        + first[2] + k);
                    for (int o = 0; o < m_orbitals; ++o)
                        m_outputs[o][index] = float(m_sums[point * m_orbitals + o]);
                }
    }

private:
    // The shell's contribution to every point of the block. A Gaussian factorises along the
    // axes, so the exponentials are taken per axis (3 · edge per primitive) and multiplied.
    void add_shell(
        const BasisShell &shell, const std::array<int, 3> &first, const std::array<int, 3> &size)
    {
        const qsizetype primitives = shell.exponents.size();
        const double centre[3] = {shell.centre_bohr.x, shell.centre_bohr.y, shell.centre_bohr.z};
        const double origin[3] = {m_box.origin_bohr.x, m_box.origin_bohr.y, m_box.origin_bohr.z};
        for (int axis = 0; axis < 3; ++axis) {
            m_offsets[axis].resize(size[axis]);
            m_factors[axis].resize(std::size_t(primitives) * size[axis]);
            for (int n = 0; n < size[axis]; ++n) {
                const double d
                    = origin[axis] + (first[axis] + n) * m_box.spacing_bohr - centre[axis];
                m_offsets[axis][n] = d;
                for (qsizetype p = 0; p < primitives; ++p)
                    m_factors[axis][p * size[axis] + n] = std::exp(-shell.exponents[p] * d * d);
            }
        }
        // The coefficients go with the yz factors, which each x row reuses.
        m_yz.resize(std::size_t(primitives) * size[1] * size[2]);
        for (qsizetype p = 0; p < primitives; ++p)
            for (int j = 0; j < size[1]; ++j)
                for (int k = 0; k < size[2]; ++k)
                    m_yz[(p * size[1] + j) * size[2] + k] = shell.coefficients[p]
                        * m_factors[1][p * size[1] + j] * m_factors[2][p * size[2] + k];

        const double *weights = &m_weights[std::size_t(shell.first_function) * m_orbitals];
        const std::size_t yz_count = std::size_t(size[1]) * size[2];
        double values[6];
        for (int i = 0; i < size[0]; ++i) {
            const double x = m_offsets[0][i];
            for (int j = 0; j < size[1]; ++j) {
                const double y = m_offsets[1][j];
                for (int k = 0; k < size[2]; ++k) {
                    const double z = m_offsets[2][k];
                    const std::size_t yz = std::size_t(j) * size[2] + k;
                    // The contracted sum at this point is shared by all functions of the shell,
                    // which differ only in the powers of x, y and z put in front of it.
                    double radial = 0;
                    for (qsizetype p = 0; p < primitives; ++p)
                        radial += m_factors[0][p * size[0] + i] * m_yz[p * yz_count + yz];
                    int count = 1;
                    switch (shell.l) {
                    case 0:
                        values[0] = radial;
                        break;
                    case 1:
                        values[0] = x * radial;
                        values[1] = y * radial;
                        values[2] = z * radial;
                        count = 3;
                        break;
                    default:
                        // The order must stay that of cartesian_functions(), as the weights are
                        // laid out by it.
                        values[0] = x * x * radial;
                        values[1] = y * y * radial;
                        values[2] = z * z * radial;
                        values[3] = x * y * radial;
                        values[4] = x * z * radial;
                        values[5] = y * z * radial;
                        count = 6;
                    }
                    double *sums = &m_sums[(std::size_t(i) * yz_count + yz) * m_orbitals];
                    for (int f = 0; f < count; ++f)
                        for (int o = 0; o < m_orbitals; ++o)
                            sums[o] += weights[f * m_orbitals + o] * values[f];
                }
            }
        }
    }

    const OrbitalBasis &m_basis;
    const GridBox &m_box;
    const std::vector<float *> &m_outputs; // the values of each orbital's grid
    const int m_orbitals;
    std::vector<double> m_weights; // [function][orbital]
    std::vector<double> m_sums; // [point of the block][orbital]
    std::vector<double> m_offsets[3]; // the block's coordinates less the shell's centre
    std::vector<double> m_factors[3]; // [primitive][point along the axis]
    std::vector<double> m_yz; // [primitive][j][k]
};

} // namespace

// Centres the box on the atoms' extent, keeps the spacing exactly and rounds the size up, so the
// margins are at least what was asked. A length of 4 at spacing 0.3 needs ⌈13.33⌉ + 1 = 15 points
// spanning 4.2, which leaves 0.1 more at each end. Without atoms the box surrounds the origin. The
// spacing must be above zero.
GridBox box_around(const QList<MoldenAtom> &atoms, double margin_angstrom, double spacing_angstrom)
{
    GridBox box;
    box.spacing_bohr = spacing_angstrom / angstrom_per_bohr;
    const double margin = margin_angstrom / angstrom_per_bohr;
    double centre[3], points[3];
    for (int axis = 0; axis < 3; ++axis) {
        const auto coordinate = [axis](const MoldenAtom &atom) {
            const Vec3 &p = atom.position_bohr;
            return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        };
        double low = 0, high = 0;
        for (qsizetype a = 0; a < atoms.size(); ++a) {
            const double value = coordinate(atoms[a]);
            low = a ? std::min(low, value) : value;
            high = a ? std::max(high, value) : value;
        }
        centre[axis] = (low + high) / 2;
        points[axis] = std::ceil((high - low + 2 * margin) / box.spacing_bohr) + 1;
        box.counts[axis] = int(points[axis]);
    }
    const auto corner
        = [&](int axis) { return centre[axis] - (points[axis] - 1) * box.spacing_bohr / 2; };
    box.origin_bohr = {corner(0), corner(1), corner(2)};
    return box;
}

// Returns one grid per coefficient list, or nothing when stopped before every slab was complete.
// `progress` may be empty.
std::optional<QList<ScalarGrid>> orbitals_on_grid(const OrbitalBasis &basis,
    const QList<QList<double>> &coefficients, const GridBox &box, const std::atomic_bool &stopped,
    const GridProgress &progress)
{
    QList<ScalarGrid> grids(coefficients.size());
    // The threads write their points through these, never through the shared list.
    std::vector<float *> outputs;
    for (ScalarGrid &grid : grids) {
        // The vectors get their full size here and are not resized later, which keeps the pointers
        // valid.
        grid = {box, std::vector<float>(std::size_t(box.point_count()))};
        outputs.push_back(grid.values.data());
    }
    const int slabs = block_count(box.counts[0]);
    // hardware_concurrency() may return 0, which the clamp raises to 1, and threads beyond the
    // number of slabs would find no work. The inner max keeps the clamp's bounds in order when
    // there are no slabs.
    const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(slabs, 1));
    std::atomic_int next_slab = 0;
    // Guarded by the mutex: the workers count what they finish, and the calling thread waits
    // for it and tells the progress, so the caller hears it on its own thread.
    std::mutex mutex;
    std::condition_variable finished_one;
    int slabs_done = 0, workers_done = 0;
    // Each worker has its own kernel, because evaluating a block overwrites the kernel's buffers.
    const auto work = [&] {
        GridKernel kernel(basis, coefficients, box, outputs);
        // The atomic increment gives each slab to one worker, and a fast worker simply takes more
        // of them.
        for (int slab = next_slab++; slab < slabs && !stopped; slab = next_slab++) {
            // Turns false when the stop flag is seen at the start of a row of blocks; such a slab
            // is not counted as done.
            bool whole = true;
            for (int by = 0; by < block_count(box.counts[1]) && whole; ++by) {
                whole = !stopped;
                for (int bz = 0; bz < block_count(box.counts[2]) && whole; ++bz)
                    kernel.evaluate_block(slab, by, bz);
            }
            const std::lock_guard lock(mutex);
            slabs_done += whole;
            finished_one.notify_one();
        }
        // Counted also when the worker was stopped, since the calling thread waits for all
        // workers, not for all slabs.
        const std::lock_guard lock(mutex);
        ++workers_done;
        finished_one.notify_one();
    };
    std::vector<std::thread> threads;
    for (int worker = 0; worker < workers; ++worker)
        threads.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        for (int told = 0; workers_done < workers;) {
            // The counters are tested under the lock, so a notice sent while progress() runs is
            // not lost: they have already moved.
            finished_one.wait(lock, [&] { return slabs_done > told || workers_done == workers; });
            if (slabs_done == told)
                continue;
            told = slabs_done;
            // Several slabs may finish between two wakes and are told as one step. The final 1 is
            // held back until the threads are joined.
            if (progress && told < slabs) {
                // Released so that the workers can go on counting while the caller's code runs.
                lock.unlock();
                progress(double(told) / slabs);
                lock.lock();
            }
        }
    }
    // Joining comes first, as the workers use this function's locals and slabs_done is read below
    // without the mutex.
    for (std::thread &thread : threads)
        thread.join();
    // A stop that arrives once every slab is done no longer matters: the grids are whole and are
    // returned.
    if (slabs_done < slabs)
        return std::nullopt;
    if (progress)
        progress(1);
    return grids;
}
