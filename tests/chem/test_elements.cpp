/*
 * Checks the element table and the two ways into it: atomic_number, which takes a bare symbol or
 * number, and read_atom_label, which takes the freer labels of input files. Labels are measured
 * against a recorded list of what xtb made of them, and a second set of rows checks when a label's
 * letters count as kept apart. The last test walks through the whole table and looks each symbol
 * up again.
 */
#include "chem/elements.h"
#include "chem/text_lines.h"
#include "support/files.h"
#include "support/registered_test.h"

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
        // From here on no element is expected. The test turns an empty optional into 0, which is
        // no element's number.
        QTest::newRow("unknown symbol") << QByteArray("X") << 0;
        QTest::newRow("old placeholder name") << QByteArray("Uuo") << 0;
        QTest::newRow("atomic number zero") << QByteArray("0") << 0;
        QTest::newRow("atomic number past oganesson") << QByteArray("119") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        // Blanks are not trimmed, so a caller has to pass the bare symbol.
        QTest::newRow("symbol with blanks") << QByteArray(" C") << 0;
    }

    void finds_the_atomic_number()
    {
        QFETCH(QByteArray, symbol);
        QFETCH(int, number);
        QCOMPARE(atomic_number(symbol).value_or(0), number);
    }

    // Each label as xtb 6.5.1 read it, recorded from xtb's own table of a one-atom input's
    // elements: the atomic number it took, or 0 where it could not map the label.
    void reads_atom_labels_as_xtb_does_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<int>("xtb_read");

        const QByteArray recorded
            = read_all(QStringLiteral(VELQUIN_XTB_FIXTURES "/atom_labels.txt"));
        // An empty list would add no rows, and no label would be checked.
        QVERIFY(!recorded.isEmpty());
        for (QByteArrayView line : split_lines(recorded)) {
            const qsizetype tab = line.indexOf('\t');
            // newRow takes a C string for the row's name, and a view into the file has no null at
            // its end, so the label is copied.
            const QByteArray label = line.first(tab).toByteArray();
            const QByteArrayView xtb = line.sliced(tab + 1);
            // What follows the tab is xtb's part: if it starts with "-1-" the label was not mapped
            // and 0 is expected, otherwise the second field is the atomic number, so "1 6 C" would
            // give 6.
            const int number = xtb.startsWith("-1-") ? 0 : split_fields(xtb).at(1).toInt();
            QTest::newRow(label.constData()) << label << number;
        }
    }

    void reads_atom_labels_as_xtb_does()
    {
        QFETCH(QByteArray, label);
        QFETCH(int, xtb_read);
        QCOMPARE(read_atom_label(label).atomic_number.value_or(0), xtb_read);
    }

    // xtb joins the first two letters wherever they stand; where a digit or a sign keeps them
    // apart, the label most likely names the first letter's element.
    void sees_letters_kept_apart_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<bool>("apart");

        // C and A together would make Ca, but the digit between them sets the flag.
        QTest::newRow("C1A, read as calcium") << QByteArray("C1A") << true;
        QTest::newRow("H2O, read as holmium") << QByteArray("H2O") << true;
        QTest::newRow("C_a, read as calcium") << QByteArray("C_a") << true;
        // Here the first two letters stand side by side. In Cl2b the b comes after a digit but is
        // the third letter, so it doesn't count.
        QTest::newRow("Ca1") << QByteArray("Ca1") << false;
        QTest::newRow("Cl2b") << QByteArray("Cl2b") << false;
        // One letter has no second one to be kept apart from.
        QTest::newRow("C12") << QByteArray("C12") << false;
        QTest::newRow("1H") << QByteArray("1H") << false;
        QTest::newRow("atomic number") << QByteArray("17") << false;
    }

    void sees_letters_kept_apart()
    {
        QFETCH(QByteArray, label);
        QFETCH(bool, apart);
        QCOMPARE(read_atom_label(label).letters_apart, apart);
    }

    // A typo in the table (a repeated or misspelt symbol) shows here as a wrong round trip.
    void every_element_is_found_by_its_symbol()
    {
        for (int number = 1; number <= largest_atomic_number; ++number) {
            const Element *each = element(number);
            QVERIFY(each);
            QCOMPARE(each->number, number);
            QCOMPARE(atomic_number(each->symbol).value_or(0), number);
            // Wide limits that still catch a radius left at 0 or a slipped decimal point, such as
            // 7.6 for 0.76.
            QVERIFY(each->covalent_radius > 0.2 && each->covalent_radius < 3);
        }
        // One step past either end of the table gives null and not a neighbouring element.
        QVERIFY(!element(0));
        QVERIFY(!element(largest_atomic_number + 1));
    }
};

VELQUIN_TEST(TestElements)
#include "test_elements.moc"
