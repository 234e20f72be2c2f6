// xtb's partial charges and Wiberg bond orders, read from the files of real runs and compared
// with what the same runs printed.
#include "chem/bond_orders.h"
#include "chem/partial_charges.h"
#include "support/printed_population.h"
#include "support/recorded.h"
#include "support/registered_test.h"

using namespace Qt::StringLiterals;

namespace {

// Gives the path of one run's file, such as population/benzaldehyde/charges.
QString population_file(const QString &molecule, const QString &name)
{
    return u"population/%1/%2"_s.arg(molecule, name);
}

} // namespace

class TestPopulation : public QObject
{
    Q_OBJECT

private slots:
    void reads_what_xtb_printed_data()
    {
        QTest::addColumn<QString>("molecule");
        QTest::newRow("benzaldehyde") << u"benzaldehyde"_s;
        QTest::newRow("acetonitrile") << u"acetonitrile"_s;
    }

    void reads_what_xtb_printed()
    {
        QFETCH(QString, molecule);
        // Taken from the text the run printed, not from the files that the readers under test are
        // given.
        const PrintedPopulation printed = printed_population(
            QString::fromUtf8(recorded(population_file(molecule, u"xtb.out"_s))));
        // The structure file gives the number of atoms independently of both sides, and it bounds
        // the atom indices below.
        const int atoms
            = int(recorded_molecule(population_file(molecule, molecule + u".xyz"_s)).atoms.size());

        const PartialChargesRead charges
            = read_partial_charges(recorded(population_file(molecule, u"charges"_s)));
        QVERIFY2(charges.error.isEmpty(), qPrintable(charges.error));
        // Both sizes are checked before the loop, which indexes both lists up to this count.
        QCOMPARE(charges.charges.size(), atoms);
        QCOMPARE(printed.charges.size(), atoms);
        // 0.0005 is the most that rounding to three decimals can change: -0.12345 printed as
        // -0.123 is 0.00045 off.
        for (int at = 0; at < atoms; ++at)
            QVERIFY(std::abs(charges.charges[at] - printed.charges[at]) <= 0.0005);

        const BondOrdersRead orders
            = read_bond_orders(recorded(population_file(molecule, u"wbo"_s)));
        QVERIFY2(orders.error.isEmpty(), qPrintable(orders.error));
        // Equal counts and the lookup of each pair below show together that neither side has a
        // bond the other lacks, as long as no pair comes twice.
        QCOMPARE(orders.orders.size(), printed.bond_orders.size());
        for (const BondOrder &pair : orders.orders) {
            // Atoms count from 0 with the lower index first. The printed orders are looked up by
            // the same ordered pair, so a swapped one would not be found.
            QVERIFY(pair.first < pair.second && pair.second < atoms);
            const auto found = printed.bond_orders.constFind({pair.first, pair.second});
            QVERIFY(found != printed.bond_orders.cend());
            QVERIFY(std::abs(pair.order - *found) <= 0.0005);
        }
    }

    // The bonds as a chemist draws them, from xtb's orders: benzaldehyde's ring delocalised, its
    // C=O double, the bond from ring to carbonyl and the C–H single; acetonitrile's C≡N triple.
    void draws_bonds_by_their_order_data()
    {
        QTest::addColumn<QString>("molecule");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<BondDrawing>("drawing");
        // The atoms are given as the reader holds them, from 0 and the lower one first; a row with
        // 1 and 0 would match no pair.
        QTest::newRow("ring") << u"benzaldehyde"_s << 0 << 1 << BondDrawing::Delocalised;
        QTest::newRow("ring, the shortest")
            << u"benzaldehyde"_s << 4 << 5 << BondDrawing::Delocalised;
        QTest::newRow("carbonyl") << u"benzaldehyde"_s << 6 << 7 << BondDrawing::Double;
        QTest::newRow("ring to carbonyl") << u"benzaldehyde"_s << 5 << 6 << BondDrawing::Single;
        QTest::newRow("C–H") << u"benzaldehyde"_s << 0 << 8 << BondDrawing::Single;
        QTest::newRow("nitrile") << u"acetonitrile"_s << 1 << 2 << BondDrawing::Triple;
        QTest::newRow("methyl to nitrile") << u"acetonitrile"_s << 0 << 1 << BondDrawing::Single;
    }

    void draws_bonds_by_their_order()
    {
        QFETCH(QString, molecule);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(BondDrawing, drawing);
        const BondOrdersRead read = read_bond_orders(recorded(population_file(molecule, u"wbo"_s)));
        const auto pair = std::find_if(read.orders.cbegin(), read.orders.cend(),
            [&](const BondOrder &p) { return p.first == first && p.second == second; });
        // The pair has to be there before its order is read: the end iterator must not be
        // dereferenced.
        QVERIFY(pair != read.orders.cend());
        QCOMPARE(bond_drawing(pair->order), drawing);
    }

    void refuses_what_is_not_theirs_data()
    {
        // Tells which of the two readers gets the bytes, so that one test serves both.
        QTest::addColumn<bool>("charges");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // The message counts lines from 1 and quotes the line without its leading blanks. One bad
        // line refuses the file, although the line before it is a good charge.
        QTest::newRow("charges: a word")
            << true << "  -0.1\n  abc\n"_ba << u"第2行读不出电荷：“abc”"_s;
        // Blank lines are no error in themselves; what is refused is a file that has nothing else.
        QTest::newRow("charges: none") << true << "\n\n"_ba << u"文件里没有电荷"_s;
        QTest::newRow("orders: two fields")
            << false << " 1 2 1.0\n 1 3\n"_ba << u"第2行读不出键级：“1 3”"_s;
        QTest::newRow("orders: an atom with itself")
            << false << " 2 2 1.0\n"_ba << u"第1行读不出键级：“2 2 1.0”"_s;
        // Atoms in the file count from 1, so 0 names none.
        QTest::newRow("orders: atom 0")
            << false << " 0 2 1.0\n"_ba << u"第1行读不出键级：“0 2 1.0”"_s;
    }

    void refuses_what_is_not_theirs()
    {
        QFETCH(bool, charges);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        // The whole message is compared, so new wording in a reader needs new wording in the rows
        // above.
        QCOMPARE(
            charges ? read_partial_charges(bytes).error : read_bond_orders(bytes).error, error);
    }
};

VELQUIN_TEST(TestPopulation)
#include "test_population.moc"
