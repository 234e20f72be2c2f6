/*
 * Checks hill_formula on recorded molecules and on bare lists of elements. With carbon present, C
 * comes first, H second and the others by symbol; without it, all elements go by symbol, hydrogen
 * among them.
 */
#include "chem/formula.h"
#include "support/metatypes.h"
#include "support/recorded.h"
#include "support/registered_test.h"

using namespace Qt::StringLiterals;

namespace {

// The positions stay at zero, as a formula depends on the elements and their counts alone.
Molecule atoms_of(std::initializer_list<int> atomic_numbers)
{
    Molecule molecule;
    for (int number : atomic_numbers)
        molecule.atoms << Atom{number, {}};
    return molecule;
}

} // namespace

class TestFormula : public QObject
{
    Q_OBJECT

private slots:
    void writes_hills_order_data()
    {
        QTest::addColumn<Molecule>("molecule");
        QTest::addColumn<QString>("formula");
        QTest::newRow("water") << recorded_molecule(u"water.xyz"_s) << u"H2O"_s;
        QTest::newRow("ethanol") << recorded_molecule(u"ethanol_obabel.xyz"_s) << u"C2H6O"_s;
        QTest::newRow("a carbon alone is written without a count")
            << recorded_molecule(u"dichloromethane_obabel.xyz"_s) << u"CH2Cl2"_s;
        QTest::newRow("without carbon, H among the others") << atoms_of({7, 1, 1, 1}) << u"H3N"_s;
        // Chlorine is 17 and hydrogen 1, so an order by number would give HCl.
        QTest::newRow("without carbon, by symbol not by number") << atoms_of({17, 1}) << u"ClH"_s;
        QTest::newRow("carbon without hydrogen") << atoms_of({8, 6, 8}) << u"CO2"_s;
        // No atoms give an empty string.
        QTest::newRow("no atoms") << Molecule() << QString();
    }

    void writes_hills_order()
    {
        QFETCH(Molecule, molecule);
        QFETCH(QString, formula);
        QCOMPARE(hill_formula(molecule), formula);
    }
};

VELQUIN_TEST(TestFormula)
#include "test_formula.moc"
