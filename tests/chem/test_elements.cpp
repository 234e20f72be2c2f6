#include "chem/elements.h"

#include <QTest>

class TestElements : public QObject
{
    Q_OBJECT

private slots:
    void finds_the_atomic_number_data()
    {
        QTest::addColumn<QByteArray>("symbol");
        QTest::addColumn<int>("number");

        QTest::newRow("one letter") << QByteArray("C") << 6;
        QTest::newRow("two letters as printed") << QByteArray("Cl") << 17;
        QTest::newRow("two letters in capitals") << QByteArray("CL") << 17;
        QTest::newRow("two letters in lower case") << QByteArray("cl") << 17;
        QTest::newRow("mixed case") << QByteArray("cL") << 17;
        QTest::newRow("one letter in lower case") << QByteArray("o") << 8;
        QTest::newRow("deuterium is hydrogen") << QByteArray("D") << 1;
        QTest::newRow("tritium is hydrogen") << QByteArray("t") << 1;
        QTest::newRow("atomic number") << QByteArray("8") << 8;
        QTest::newRow("heaviest") << QByteArray("Og") << 118;
        QTest::newRow("radon, the last of GFN2") << QByteArray("RN") << 86;
        QTest::newRow("unknown symbol") << QByteArray("X") << 0;
        QTest::newRow("old placeholder name") << QByteArray("Uuo") << 0;
        QTest::newRow("atomic number zero") << QByteArray("0") << 0;
        QTest::newRow("atomic number past oganesson") << QByteArray("119") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("symbol with blanks") << QByteArray(" C") << 0;
    }

    void finds_the_atomic_number()
    {
        QFETCH(QByteArray, symbol);
        QFETCH(int, number);
        QCOMPARE(atomic_number(symbol).value_or(0), number);
    }

    // A typo in the table (a repeated or misspelt symbol) shows here as a wrong round trip.
    void every_element_is_found_by_its_symbol()
    {
        for (int number = 1; number <= largest_atomic_number; ++number) {
            const Element *each = element(number);
            QVERIFY(each);
            QCOMPARE(each->number, number);
            QCOMPARE(atomic_number(each->symbol).value_or(0), number);
            QVERIFY(each->covalent_radius > 0.2 && each->covalent_radius < 3);
        }
        QVERIFY(!element(0));
        QVERIFY(!element(largest_atomic_number + 1));
    }
};

QTEST_GUILESS_MAIN(TestElements)
#include "test_elements.moc"
