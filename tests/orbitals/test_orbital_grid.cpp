/*
 * Samples molecular orbitals on a regular grid and holds the values against what is known
 * independently: normalisation, a direct sum over the basis functions, the symmetry of the HOMO,
 * and the reports and early stop of a long calculation. A recorded Molden file supplies both the
 * atoms that the box is laid around and the coefficients that are evaluated in it. The tests share
 * no state, as each one reads its file and builds its box anew. Lengths taken from the box and the
 * atoms are in Bohr.
 */
#include "orbitals/orbital_grid.h"
#include "recorded_orbitals.h"
#include "support/registered_test.h"

#include <algorithm>
#include <cmath>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// `orbitals` holds indices from 0 into the file, and the tests read the grids in that same order.
// The result is empty when the calculation was stopped. The default for `stopped` is a temporary
// that lives only until the end of the full expression with the call, so nothing may keep the
// reference for longer.
std::optional<QList<ScalarGrid>> grids_of(const MoldenFile &file, const QList<qsizetype> &orbitals,
    const GridBox &box, const std::atomic_bool &stopped = false, const GridProgress &progress = {})
{
    QList<QList<double>> coefficients;
    for (qsizetype orbital : orbitals)
        coefficients.append(file.orbitals[orbital].coefficients);
    return orbitals_on_grid(orbital_basis(file), coefficients, box, stopped, progress);
}

GridBox default_box(const MoldenFile &file)
{
    return box_around(file.atoms, default_margin_angstrom, default_spacing_angstrom);
}

Vec3 minus(const Vec3 &a, const Vec3 &b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot_of(const Vec3 &a, const Vec3 &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The unit normal of the plane through the first three atoms.
Vec3 plane_normal(const QList<MoldenAtom> &atoms)
{
    // Two edges from the first atom span the plane, and their cross product stands upright on it.
    // The atoms must be at least three and not in one line, or the length is zero and the division
    // yields no usable normal. Which side the normal points to depends on the order of the atoms.
    const Vec3 a = minus(atoms[1].position_bohr, atoms[0].position_bohr),
               b = minus(atoms[2].position_bohr, atoms[0].position_bohr);
    const Vec3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const double length = std::sqrt(dot_of(n, n));
    return {n.x / length, n.y / length, n.z / length};
}

} // namespace

class TestOrbitalGrid : public QObject
{
    Q_OBJECT

private slots:
    // The grid's sum of |ψ|² over the default box, each point standing for a cube of the
    // spacing: 1 for every occupied orbital, and the occupations' sum the valence electrons.
    void occupied_orbitals_hold_one_electron_each_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("electrons");

        // Valence electrons only, as xtb leaves out the cores: water has 6 of oxygen and 2 × 1 of
        // hydrogen, SF6 has 6 of sulfur and 6 × 7 of fluorine.
        QTest::newRow("water") << u"water"_s << 8.0;
        QTest::newRow("ethylene") << u"ethylene"_s << 12.0;
        QTest::newRow("SF6, with d functions") << u"sf6"_s << 48.0;
        QTest::newRow("methyl radical") << u"methyl"_s << 7.0;
    }

    void occupied_orbitals_hold_one_electron_each()
    {
        QFETCH(QString, name);
        QFETCH(double, electrons);
        const MoldenFile file = recorded_molden(name);
        // Singly occupied orbitals count too: the methyl radical's seventh electron sits in one,
        // and its occupation weighs it in the sum below.
        QList<qsizetype> occupied;
        for (qsizetype orbital = 0; orbital < file.orbitals.size(); ++orbital)
            if (file.orbitals[orbital].occupation > 0)
                occupied.append(orbital);
        const GridBox box = default_box(file);

        const QList<ScalarGrid> grids = grids_of(file, occupied, box).value();

        // In Bohr³, because the orbitals' squares are densities per cubic Bohr.
        const double volume = std::pow(box.spacing_bohr, 3);
        double density = 0;
        for (qsizetype o = 0; o < occupied.size(); ++o) {
            double sum = 0;
            for (float value : grids[o].values)
                sum += double(value) * value;
            // A single orbital may lose up to 2 % to the box's edges and the coarse spacing, while
            // the total below must agree within 1 %.
            QVERIFY2(std::abs(sum * volume - 1) < 0.02,
                qPrintable(u"orbital %1: %2"_s.arg(occupied[o] + 1).arg(sum * volume)));
            density += file.orbitals[occupied[o]].occupation * sum * volume;
        }
        QVERIFY2(std::abs(density / electrons - 1) < 0.01, qPrintable(QString::number(density)));
    }

    // Every point's value equals the sum over all functions without cut-offs: the cut-offs
    // and the blocks leave nothing out. SF6's LUMO has sulfur's d functions in it.
    void values_equal_the_sum_over_all_functions()
    {
        const MoldenFile file = recorded_molden(u"sf6"_s);
        const qsizetype lumo = highest_occupied(file.orbitals) + 1;
        const GridBox box = box_around(file.atoms, 2, 0.3);
        const ScalarGrid grid = grids_of(file, {lumo}, box).value().first();
        const OrbitalBasis basis = orbital_basis(file);

        float largest = 0;
        for (float value : grid.values)
            largest = std::max(largest, std::abs(value));
        QVERIFY(largest > 0.1);
        // Steps of three in each direction check about one point in 27, which keeps the uncut sum
        // affordable.
        for (int i = 0; i < box.counts[0]; i += 3)
            for (int j = 1; j < box.counts[1]; j += 3)
                for (int k = 2; k < box.counts[2]; k += 3) {
                    const double expected = orbital_value_at(
                        basis, file.orbitals[lumo].coefficients, box.point_bohr(i, j, k));
                    // The tolerance is relative to the largest value and not to the expected one,
                    // which goes through zero at the orbital's nodes.
                    QVERIFY(std::abs(grid.at(i, j, k) - expected) < 1e-6 * largest);
                }
    }

    // Ethylene's HOMO is its π orbital and water's its lone pair on oxygen: both change sign
    // across the molecular plane, vanish in it and are largest beside its carbons or oxygen.
    // The orbitals below them lie in the plane.
    void homo_stands_out_of_the_plane_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("below_homo");
        QTest::addColumn<bool>("out_of_plane");
        QTest::addColumn<int>("largest_beside"); // the atomic number

        QTest::newRow("ethylene, HOMO") << u"ethylene"_s << 0 << true << 6;
        QTest::newRow("ethylene, HOMO−1") << u"ethylene"_s << 1 << false << 0;
        QTest::newRow("water, HOMO") << u"water"_s << 0 << true << 8;
        QTest::newRow("water, HOMO−1") << u"water"_s << 1 << false << 0;
    }

    void homo_stands_out_of_the_plane()
    {
        QFETCH(QString, name);
        QFETCH(int, below_homo);
        QFETCH(bool, out_of_plane);
        QFETCH(int, largest_beside);
        const MoldenFile file = recorded_molden(name);
        const GridBox box = default_box(file);
        const ScalarGrid grid
            = grids_of(file, {highest_occupied(file.orbitals) - below_homo}, box).value().first();
        const Vec3 normal = plane_normal(file.atoms);

        // Of equal maxima the first found stays. Ethylene's two carbons may tie, which does no
        // harm, since only the element and the direction from the atom are checked.
        float largest = 0;
        Vec3 largest_at;
        for (int i = 0; i < box.counts[0]; ++i)
            for (int j = 0; j < box.counts[1]; ++j)
                for (int k = 0; k < box.counts[2]; ++k)
                    if (std::abs(grid.at(i, j, k)) > largest) {
                        largest = std::abs(grid.at(i, j, k));
                        largest_at = box.point_bohr(i, j, k);
                    }
        // Above the plane one sign, below it the other; in it (within 0.05 Bohr) next to nothing.
        int signs[2][2] = {}; // [above][positive] among the points of a fifth of the largest value
        float in_plane = 0;
        for (int i = 0; i < box.counts[0]; ++i)
            for (int j = 0; j < box.counts[1]; ++j)
                for (int k = 0; k < box.counts[2]; ++k) {
                    const float value = grid.at(i, j, k);
                    // Signed distance from the plane, which passes through the first atom;
                    // positive on the side the normal points to.
                    const double height = dot_of(
                        normal, minus(box.point_bohr(i, j, k), file.atoms[0].position_bohr));
                    if (std::abs(height) < 0.05)
                        in_plane = std::max(in_plane, std::abs(value));
                    else if (std::abs(value) > largest / 5)
                        ++signs[height > 0][value > 0];
                }
        // True when all strong points above the plane have the one sign and all those below it the
        // other, with some on both sides. For `only(true)`, signs[1][1] and signs[0][0] must be
        // filled and signs[1][0] and signs[0][1] empty.
        const auto only = [&](bool above_positive) {
            return signs[1][above_positive] > 0 && signs[0][!above_positive] > 0
                && signs[1][!above_positive] == 0 && signs[0][above_positive] == 0;
        };
        // Both ways round count, since an orbital's overall sign and the normal's direction are
        // arbitrary.
        const bool antisymmetric = only(true) || only(false);
        // For the orbitals in the plane the combined condition has to be false, so failing either
        // half of it is enough.
        QCOMPARE(antisymmetric && in_plane < largest / 20, out_of_plane);
        if (!largest_beside)
            return;
        // Squared distances order the atoms just as distances do, without a square root.
        const MoldenAtom *nearest = &file.atoms.first();
        for (const MoldenAtom &atom : file.atoms) {
            const Vec3 d = minus(largest_at, atom.position_bohr),
                       n = minus(largest_at, nearest->position_bohr);
            if (dot_of(d, d) < dot_of(n, n))
                nearest = &atom;
        }
        QCOMPARE(nearest->atomic_number, largest_beside);
        const Vec3 from_atom = minus(largest_at, nearest->position_bohr);
        // The cosine of the angle between the normal and the line from atom to maximum must exceed
        // 0.9, so the angle is below about 26°. The absolute value admits both sides of the plane.
        QVERIFY(
            std::abs(dot_of(from_atom, normal)) > 0.9 * std::sqrt(dot_of(from_atom, from_atom)));
    }

    // On the calling thread, where a background task's signals start.
    void tells_its_progress_and_stops_when_asked()
    {
        const MoldenFile file = recorded_molden(u"water"_s);
        const GridBox box = default_box(file);
        const std::thread::id caller = std::this_thread::get_id();
        QList<double> shares;
        bool on_caller = true;
        // `on_caller` is never set back, so one report from another thread in either run below
        // fails the check at the end.
        const auto tell = [&](double share) {
            shares.append(share);
            on_caller = on_caller && std::this_thread::get_id() == caller;
        };
        QVERIFY(grids_of(file, {0}, box, false, tell));
        QVERIFY(std::is_sorted(shares.cbegin(), shares.cend()));
        QCOMPARE(shares.last(), 1.0);

        // Finely spaced, so that the first slab ends long before the last.
        const GridBox fine = box_around(file.atoms, default_margin_angstrom, 0.05);
        std::atomic_bool stopped = false;
        shares.clear();
        // Raises the flag from within the first report, so the calculation sees the request while
        // it is still under way.
        const auto stop_at_once = [&](double share) {
            tell(share);
            stopped = true;
        };
        // A stopped calculation hands back no grids at all, not partly filled ones.
        QVERIFY(!grids_of(file, {0}, fine, stopped, stop_at_once));
        QVERIFY(shares.last() < 1);
        QVERIFY(on_caller);
    }
};

VELQUIN_TEST(TestOrbitalGrid)
#include "test_orbital_grid.moc"
