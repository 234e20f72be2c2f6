/*
 * Checks three helpers: the name given to a converted file, the decoding of program output in the
 * system's encoding, and the report on a program that cannot start. Qt Test fills the table from
 * the slot ending in _data, then calls the slot of the same name once a row, so the column names
 * must agree in both.
 */
#include "support/registered_test.h"
#include "tools/obabel.h"
#include "tools/timed_run.h"

#include <QDir>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

class TestObabel : public QObject
{
    Q_OBJECT

private slots:
    void converted_name_follows_the_input_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        const QString sep = QDir::separator();
        QTest::newRow("plain") << "/data/mol.pdb"
                               << "/data" + sep + "mol_converted.xyz";
        // Just the last extension goes: a.tar.pdb becomes a.tar_converted.xyz.
        QTest::newRow("two dots") << "/data/a.tar.pdb"
                                  << "/data" + sep + "a.tar_converted.xyz";
        QTest::newRow("upper case") << "/data/MOL.PDB"
                                    << "/data" + sep + "MOL_converted.xyz";
        QTest::newRow("no extension") << "/data/noext"
                                      << "/data" + sep + "noext_converted.xyz";
        // The dot that begins a name starts no extension, so .pdb is kept whole; the same holds
        // for ..pdb below.
        QTest::newRow("only an extension") << "/data/.pdb"
                                           << "/data" + sep + ".pdb_converted.xyz";
        QTest::newRow("dots before extension") << "/data/..pdb"
                                               << "/data" + sep + "..pdb_converted.xyz";
        // A dot in the folder's name must not be taken for the start of an extension.
        QTest::newRow("dotted folder") << "/my.data/mol"
                                       << "/my.data" + sep + "mol_converted.xyz";
        QTest::newRow("blanks kept") << "/my data/my mol.mol2"
                                     << "/my data" + sep + "my mol_converted.xyz";
        QTest::newRow("bare name") << "mol.pdb"
                                   << "mol_converted.xyz";
        // The root already ends in its slash, so no separator is added after it.
        QTest::newRow("in the root") << "/mol.pdb"
                                     << "/mol_converted.xyz";
    }
    void converted_name_follows_the_input()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QCOMPARE(converted_xyz_path(input), output);
    }

    void locale_decoding_is_strict()
    {
        QCOMPARE(decode_locale_text("1 molecule converted\n"), u"1 molecule converted\n"_s);
        // The byte 0xff occurs in no valid UTF-8, while an encoding such as Latin-1 has a
        // character for it; hence the check runs where the system's encoding is UTF-8.
        if (QStringDecoder(QStringDecoder::System).name() == u"UTF-8"_s)
            QVERIFY(!decode_locale_text("bad \xff byte").has_value());
    }

    void a_program_that_cannot_start_is_reported()
    {
        const TimedRun run
            = run_with_time_limit(u"velquin-no-such-program"_s, {}, std::chrono::seconds(5), 100);
        QVERIFY(!run.start_error.isEmpty());
    }
};

VELQUIN_TEST(TestObabel)
#include "test_obabel.moc"
