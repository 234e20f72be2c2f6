#include "conformer_structures.h"
#include "conformers/kabsch_rmsd.h"
#include "conformers/rotational_constants.h"
#include "support/metatypes.h"
#include "support/registered_test.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The root mean square of the atoms' distances from their unweighted centre.
double rms_radius(const Molecule &molecule)
{
    Vec3 centre;
    for (const Atom &atom : molecule.atoms) {
        centre.x += atom.position.x / double(molecule.atoms.size());
        centre.y += atom.position.y / double(molecule.atoms.size());
        centre.z += atom.position.z / double(molecule.atoms.size());
    }
    double sum = 0;
    for (const Atom &atom : molecule.atoms) {
        const double dx = atom.position.x - centre.x, dy = atom.position.y - centre.y,
                     dz = atom.position.z - centre.z;
        sum += dx * dx + dy * dy + dz * dz;
    }
    return std::sqrt(sum / double(molecule.atoms.size()));
}

} // namespace

class TestConformerGeometry : public QObject
{
    Q_OBJECT

private slots:
    void rmsd_after_superposition_data()
    {
        QTest::addColumn<Molecule>("a");
        QTest::addColumn<Molecule>("b");
        QTest::addColumn<double>("expected");
        const Molecule m = conformer_structures::methanol();
        QTest::newRow("itself turned and moved")
            << m << conformer_structures::moved(m, 73, {4, -2, 7}) << 0.0;
        // Enlarging is undone by no rotation: every atom stays 10 % of its distance from the
        // centre away, so the RMSD is 0.1 times the RMS radius.
        QTest::newRow("enlarged by 10 %, turned and moved")
            << m
            << conformer_structures::moved(conformer_structures::scaled(m, 1.1), 131, {-3, 1, 2})
            << 0.1 * rms_radius(m);
        // A flat molecule's mirror image is the molecule turned over.
        Molecule flat = m;
        flat.atoms.remove(3, 2);
        QTest::newRow("flat, mirrored")
            << flat
            << conformer_structures::moved(conformer_structures::mirrored(flat), 40, {1, 1, 1})
            << 0.0;
    }
    void rmsd_after_superposition()
    {
        QFETCH(Molecule, a);
        QFETCH(Molecule, b);
        QFETCH(double, expected);
        const std::optional<double> rmsd = kabsch_rmsd(a, b);
        QVERIFY(rmsd);
        QVERIFY2(std::abs(*rmsd - expected) < 1e-6, qPrintable(QString::number(*rmsd)));
    }

    // No rotation turns a chiral molecule into its mirror image, and a reflection is not allowed
    // to: the best fit leaves the atoms clearly apart.
    void mirror_image_is_not_superimposed()
    {
        const Molecule centre = conformer_structures::chiral_centre();
        const std::optional<double> rmsd = kabsch_rmsd(
            centre, conformer_structures::moved(conformer_structures::mirrored(centre), 25, {}));
        QVERIFY(rmsd);
        QVERIFY2(*rmsd > 0.3, qPrintable(QString::number(*rmsd)));
        QVERIFY(
            kabsch_rmsd(centre, conformer_structures::moved(centre, 25, {})).value_or(1) < 1e-6);
    }

    void rmsd_needs_the_same_atoms()
    {
        Molecule other = conformer_structures::methanol();
        other.atoms[1].atomic_number = 7;
        QVERIFY(!kabsch_rmsd(conformer_structures::methanol(), other));
        other.atoms.removeLast();
        QVERIFY(!kabsch_rmsd(conformer_structures::methanol(), other));
    }

    // By hand, with h/(8π²) = 505 379.009 MHz·Da·Å² and masses H 1.008, C 12.011, O 15.999:
    // water at r(OH) = 0.9572 Å, ∠HOH = 104.52° (half angle 52.26°): the hydrogens lie
    // x = ±0.75695 Å from the C2 axis and y = 0.58588 Å along it, the centre of mass
    // 2·1.008·0.58588/18.015 = 0.065565 Å from O; I(in plane, ⊥ C2) = 15.999·0.065565²
    // + 2·1.008·0.520315² = 0.614568, I(C2) = 2·1.008·0.75695² = 1.155115, I(⊥ plane) = their sum
    // 1.769683 Da·Å²; A from the smallest moment: A = 822 332, B = 437 514, C = 285 576 MHz
    // (27.43, 14.59, 9.53 cm⁻¹). CO2 at r(CO) = 1.16 Å: I = 2·15.999·1.16² = 43.05651 Da·Å², B = C
    // = 11 737.6 MHz (0.3915 cm⁻¹; 0.3902 cm⁻¹ measured), A infinite.
    void rotational_constants_of_known_molecules_data()
    {
        QTest::addColumn<Molecule>("molecule");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        const double half = 104.52 / 2 * std::numbers::pi / 180;
        const double x = 0.9572 * std::sin(half), y = 0.9572 * std::cos(half);
        const Molecule water{{{8, {0, 0, 0}}, {1, {x, y, 0}}, {1, {-x, y, 0}}}};
        QTest::newRow("water") << conformer_structures::moved(water, 50, {1, 2, 3}) << 822332.36
                               << 437513.95 << 285576.01;
        const Molecule co2{{{6, {0, 0, 0}}, {8, {0, 0, 1.16}}, {8, {0, 0, -1.16}}}};
        QTest::newRow("carbon dioxide")
            << conformer_structures::moved(co2, 20, {-1, 0, 4})
            << std::numeric_limits<double>::infinity() << 11737.575 << 11737.575;
    }
    void rotational_constants_of_known_molecules()
    {
        QFETCH(Molecule, molecule);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        const std::array<double, 3> constants = rotational_constants(molecule);
        const std::array<double, 3> expected{a, b, c};
        for (int k = 0; k < 3; ++k) {
            if (std::isinf(expected[k]))
                QVERIFY(std::isinf(constants[k]));
            else
                QVERIFY2(std::abs(constants[k] - expected[k]) < 1e-6 * expected[k],
                    qPrintable(QString::number(constants[k], 'f', 3)));
        }
        QVERIFY(rotational_constants_agree(constants, expected, 1e-6));
    }

    void rotational_constants_agree_within_the_threshold_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("agree");
        QTest::newRow("0.9 % apart") << 1.009 << true;
        QTest::newRow("1.1 % apart") << 1.011 << false;
    }
    void rotational_constants_agree_within_the_threshold()
    {
        QFETCH(double, factor);
        QFETCH(bool, agree);
        const std::array<double, 3> a{30000, 9000, 8000};
        const std::array<double, 3> b{30000, 9000 * factor, 8000};
        QCOMPARE(rotational_constants_agree(a, b, 0.01), agree);
        QCOMPARE(rotational_constants_agree(b, a, 0.01), agree);
    }
};

VELQUIN_TEST(TestConformerGeometry)
#include "test_conformer_geometry.moc"
