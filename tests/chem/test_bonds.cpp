/*
 * Checks find_bonds against fixed bond lists for small molecules, and against a plain comparison
 * of all pairs on a generated lattice. The results are compared as lists, so order counts: the
 * lower atom index comes first in a bond, and the bonds are sorted by their first atom, then by
 * their second.
 */
#include "chem/bonds.h"
#include "chem/elements.h"
#include "support/recorded.h"
#include "support/registered_test.h"

#include <cmath>

using namespace Qt::StringLiterals;

// Columns of test data are stored as metatypes; with Bond declared, QList<Bond> can be one.
Q_DECLARE_METATYPE(Bond)

namespace {

// Every pair compared, as the rule reads: what the cell grid must agree with.
QList<Bond> bonds_by_every_pair(const Molecule &molecule)
{
    QList<Bond> bonds;
    const QList<Atom> &atoms = molecule.atoms;
    for (int i = 0; i < atoms.size(); ++i) {
        for (int j = i + 1; j < atoms.size(); ++j) {
            const Vec3 &a = atoms[i].position, &b = atoms[j].position;
            const double distance = std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
            const double reach = element(atoms[i].atomic_number)->covalent_radius
                + element(atoms[j].atomic_number)->covalent_radius + 0.45;
            // Both limits are exclusive. Two atoms with radii of 0.7 bond below 0.7 + 0.7 + 0.45 =
            // 1.85, while a pair at 0.1 or closer counts as one atom written twice.
            if (distance > 0.1 && distance < reach)
                bonds.append({i, j});
        }
    }
    return bonds;
}

// A thousand carbon, hydrogen and iodine atoms on a jittered lattice around the origin, so that
// many pairs sit near the bond limit and across cell borders on both sides of zero.
Molecule jittered_lattice()
{
    Molecule molecule;
    const int elements[] = {6, 1, 1, 53};
    for (int i = 0; i < 1000; ++i) {
        // Computed from the index and not drawn at random, so each run tests the same lattice; it
        // stays within 0.35 either way.
        const double jitter = std::sin(i * 12.9898) * 0.35;
        // The digits of i are the place in the lattice: atom 237 is a hydrogen (237 % 4 = 1) at
        // steps 2, -2 and -3, which is (2.9, -2.9, -4.35) before the jitter.
        molecule.atoms.append(Atom{elements[i % 4],
            {(i % 10 - 5) * 1.45 + jitter, (i / 10 % 10 - 5) * 1.45 - jitter,
                (i / 100 - 5) * 1.45 + jitter * 0.5}});
    }
    return molecule;
}

} // namespace

class TestBonds : public QObject
{
    Q_OBJECT

private slots:
    void finds_the_bonds_data()
    {
        QTest::addColumn<Molecule>("molecule");
        QTest::addColumn<QList<Bond>>("bonds");

        QTest::newRow("water") << recorded_molecule(u"water.xyz"_s) << QList<Bond>{{0, 1}, {0, 2}};
        QTest::newRow("ethanol") << recorded_molecule(u"ethanol_obabel.xyz"_s)
                                 << QList<Bond>{{0, 1}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 6},
                                        {1, 7}, {2, 8}};
        QTest::newRow("dichloromethane") << recorded_molecule(u"dichloromethane_obabel.xyz"_s)
                                         << QList<Bond>{{0, 1}, {1, 2}, {1, 3}, {1, 4}};
        QTest::newRow("one atom") << Molecule{{{6, {0, 0, 0}}}} << QList<Bond>();
        QTest::newRow("an atom written twice")
            << Molecule{{{6, {0, 0, 0}}, {6, {0.05, 0, 0}}}} << QList<Bond>();
        // The square of 1e300 overflows a double, and no integer cell index can hold such a
        // coordinate.
        QTest::newRow("far apart")
            << Molecule{{{6, {-1e300, 0, 0}}, {6, {1e300, 0, 0}}}} << QList<Bond>();
    }

    void finds_the_bonds()
    {
        QFETCH(Molecule, molecule);
        QFETCH(QList<Bond>, bonds);
        QCOMPARE(find_bonds(molecule), bonds);
    }

    void the_cell_grid_finds_what_every_pair_finds()
    {
        const Molecule molecule = jittered_lattice();
        const QList<Bond> expected = bonds_by_every_pair(molecule);
        // With few bonds in the lattice, the agreement below would say little.
        QVERIFY(expected.size() > 1000);
        QCOMPARE(find_bonds(molecule), expected);
    }
};

VELQUIN_TEST(TestBonds)
#include "test_bonds.moc"
