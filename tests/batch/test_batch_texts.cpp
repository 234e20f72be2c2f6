/*
 * Checks how read_smiles_lines turns lines of text into SMILES with names, and how split_records
 * cuts SD and MOL2 texts into one record per molecule. Lines are compared as one flat text;
 * records are compared by their titles and by joining their texts again, which shows that no byte
 * was lost or moved. Slots ending in _data fill the rows on which Qt Test runs the slot of the
 * same name without the ending.
 */
#include "batch/smiles_lines.h"
#include "batch/structure_records.h"
#include "support/files.h"
#include "support/registered_test.h"

using namespace Qt::StringLiterals;

namespace {

// VELQUIN_FIXTURES has to be a string literal, because it is joined with the text beside it at
// compile time.
QByteArray batch_text_fixture(const QString &name)
{
    return read_all(QStringLiteral(VELQUIN_FIXTURES "/batch/") + name);
}

// "smiles=name" for each line read, one blank apart, for a whole file's lines in one comparison.
QString smiles_lines_text(const QList<SmilesLine> &lines)
{
    QStringList shown;
    // An unnamed molecule keeps its equals sign, so a missing name shows: "O" alone gives "O=".
    for (const SmilesLine &line : lines)
        shown.append(line.smiles + u'=' + line.name);
    return shown.join(u' ');
}

} // namespace

// The texts of a batch's inputs that are told apart here, before obabel sees them.
class TestBatchTexts : public QObject
{
    Q_OBJECT

private slots:
    void smiles_lines_give_molecules_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("lines"); // smiles=name, one blank apart
        QTest::newRow("named and unnamed") << "CCO ethanol\nO\n"_ba << u"CCO=ethanol O="_s;
        // The first blank ends the SMILES. The two blanks inside the name stay as they are, and
        // the one at the end goes.
        QTest::newRow("name with blanks")
            << "CC(=O)O acetic  acid \n"_ba << u"CC(=O)O=acetic  acid"_s;
        QTest::newRow("tab before the name") << "N\tammonia\n"_ba << u"N=ammonia"_s;
        QTest::newRow("blank lines passed over")
            << "\nC methane\n   \n\t\nCC\n\n"_ba << u"C=methane CC="_s;
        // All three line ends occur in one text, and the last line has none.
        QTest::newRow("CR LF and CR") << "C a\r\nCC b\rCCC c"_ba << u"C=a CC=b CCC=c"_s;
        QTest::newRow("indented line") << "  CO methanol\n"_ba << u"CO=methanol"_s;
        // The mark must not become part of the first SMILES. The hex escape ends before O because
        // O is no hex digit; a C there would be read into the escape.
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBFO water\n"_ba << u"O=water"_s;
        QTest::newRow("UTF-8 name") << "CCO 乙醇\n"_ba << u"CCO=乙醇"_s;
        QTest::newRow("nothing but blanks") << " \n\n"_ba << QString();
    }
    void smiles_lines_give_molecules()
    {
        QFETCH(QByteArray, text);
        QTEST(smiles_lines_text(read_smiles_lines(text)), "lines");
    }

    void sd_records_are_told_apart_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("titles");
        const QByteArray named = batch_text_fixture(u"three_named.sdf"_s);
        const QByteArray untitled = read_all(QStringLiteral(VELQUIN_FIXTURES "/two_molecules.sdf"));
        // Guards the row below that chops five bytes: they must be the four dollar signs and the
        // line feed.
        QVERIFY(named.endsWith("$$$$\n"));
        const QStringList three{u"ethanol"_s, u"water"_s, u"acetone"_s};
        QTest::newRow("named") << named << three;
        QTest::newRow("blank titles") << untitled << QStringList{QString(), QString()};
        QTest::newRow("last one without $$$$") << named.chopped(5) << three;
        QTest::newRow("blank lines after the last") << named + "\n  \n"_ba << three;
        // replace changes the array it is called on, so it works on a copy and leaves named as it
        // was.
        QTest::newRow("CR LF") << QByteArray(named).replace("\n", "\r\n") << three;
        QTest::newRow("nothing") << QByteArray() << QStringList();
    }
    void sd_records_are_told_apart()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, titles);
        const auto records = split_records(text, u"sdf"_s);
        // A text without records still gives a list, an empty one; no value at all is the answer
        // for a format that is not split.
        QVERIFY(records.has_value());
        QStringList read_titles;
        QByteArray joined;
        for (const StructureRecord &record : *records) {
            read_titles.append(record.title);
            joined += record.text;
        }
        QCOMPARE(read_titles, titles);
        // Every byte of every record, in order, and nothing of the blanks after the last.
        QCOMPARE(joined, text.left(joined.size()));
        QVERIFY(text.mid(joined.size()).trimmed().isEmpty());
    }

    void each_sd_record_is_a_whole_molecule()
    {
        const auto records = split_records(batch_text_fixture(u"three_named.sdf"_s), u"sdf"_s);
        QVERIFY(records.has_value());
        QCOMPARE(records->size(), 3);
        for (const StructureRecord &record : *records) {
            // An SD record's first line is its title, so a record starting with anything else has
            // kept a piece of the one before it.
            QVERIFY(record.text.startsWith(record.title.toUtf8() + '\n'));
            QVERIFY(record.text.endsWith("$$$$\n"));
            // Two molecules run together in one record would count 2 here.
            QCOMPARE(record.text.count("M  END"), 1);
        }
    }

    void mol2_records_begin_at_their_molecule()
    {
        const QByteArray text = batch_text_fixture(u"two_entries.mol2"_s);
        // The line put in front belongs to no molecule and must be dropped: the joined records
        // below equal text without it.
        const auto records = split_records("# made by obabel\n" + text, u"mol2"_s);
        QVERIFY(records.has_value());
        QCOMPARE(records->size(), 2);
        QCOMPARE(records->at(0).title, u"methanol"_s);
        QCOMPARE(records->at(1).title, u"ammonia"_s);
        QCOMPARE(records->at(0).text + records->at(1).text, text);
        for (const StructureRecord &record : *records)
            QVERIFY(record.text.startsWith("@<TRIPOS>MOLECULE\n"));
    }

    void other_formats_are_not_split()
    {
        QVERIFY(!split_records(batch_text_fixture(u"frames.xyz"_s), u"xyz"_s).has_value());
        QVERIFY(!split_records("ATOM\nEND\n", u"pdb"_s).has_value());
    }
};

VELQUIN_TEST(TestBatchTexts)
#include "test_batch_texts.moc"
