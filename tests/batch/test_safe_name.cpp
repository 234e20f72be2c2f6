/*
 * Pins down safe_file_name with a table of names and the file names they must become. Characters
 * that are not kept turn into underscores, the ends are trimmed, the length stops at forty
 * characters, and names that Windows reserves for devices get an underscore in front.
 */
#include "batch/safe_name.h"
#include "support/registered_test.h"

using namespace Qt::StringLiterals;

class TestSafeName : public QObject
{
    Q_OBJECT

private slots:
    void names_become_file_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << u"ethanol"_s << u"ethanol"_s;
        QTest::newRow("kept punctuation") << u"2-methyl_propan.1"_s << u"2-methyl_propan.1"_s;
        QTest::newRow("slashes") << u"acid/base\\salt"_s << u"acid_base_salt"_s;
        // A whole run of replaced characters gives one underscore, and the one left by the closing
        // quote is trimmed.
        QTest::newRow("blanks and marks in a run") << u"a  : * ? \"b\""_s << u"a_b"_s;
        QTest::newRow("underscores in a run") << u"a___b"_s << u"a_b"_s;
        QTest::newRow("dots and underscores at the ends") << u"._.name._"_s << u"name"_s;
        // Trimming leaves nothing here, and an empty file name is not usable, so "mol" stands in.
        QTest::newRow("only dots") << u".."_s << u"mol"_s;
        QTest::newRow("empty") << QString() << u"mol"_s;
        QTest::newRow("nothing kept") << u"?*<>|"_s << u"mol"_s;
        QTest::newRow("Chinese") << u"乙醇 (无水)"_s << u"乙醇_无水"_s;
        QTest::newRow("Greek and Cyrillic") << u"α-pinene вода"_s << u"α-pinene_вода"_s;
        // The vowel signs are combining marks, not letters; replacing them would break up the
        // word.
        QTest::newRow("Devanagari with its vowel signs") << u"पानी"_s << u"पानी"_s;
        QTest::newRow("letter outside the basic plane") << u"𠀀𝛼"_s << u"𠀀𝛼"_s;
        QTest::newRow("control characters") << u"a\tb\nc\u0001"_s << u"a_b_c"_s;
        QTest::newRow("forty characters kept") << QString(40, u'x') << QString(40, u'x');
        QTest::newRow("longer cut to forty") << QString(45, u'y') << QString(40, u'y');
        // The first letter takes two UTF-16 units, so the input has 45 letters in 46 units and the
        // result 40 letters in 41.
        QTest::newRow("cut counts letters, not UTF-16 units")
            << QString(45, u'z').replace(0, 1, u"𠀀"_s) << u"𠀀"_s + QString(39, u'z');
        // The blank becomes an underscore in place forty, where the cut falls; trimming after the
        // cut leaves 39 letters.
        QTest::newRow("cut leaves no trailing underscore")
            << QString(39, u'a') + u" b"_s << QString(39, u'a');
        QTest::newRow("CON") << u"CON"_s << u"_CON"_s;
        QTest::newRow("nul in lower case") << u"nul"_s << u"_nul"_s;
        QTest::newRow("Aux mixed case") << u"Aux"_s << u"_Aux"_s;
        QTest::newRow("COM1") << u"COM1"_s << u"_COM1"_s;
        QTest::newRow("lpt9") << u"lpt9"_s << u"_lpt9"_s;
        QTest::newRow("reserved with an extension") << u"con.backup"_s << u"_con.backup"_s;
        // The underscore in front is added after trimming, or it would be trimmed away again.
        QTest::newRow("reserved after trimming") << u" PRN? "_s << u"_PRN"_s;
        QTest::newRow("COM0 is free") << u"COM0"_s << u"COM0"_s;
        QTest::newRow("COM10 is free") << u"COM10"_s << u"COM10"_s;
        QTest::newRow("longer word with a reserved start") << u"console"_s << u"console"_s;
    }
    void names_become_file_names()
    {
        QFETCH(QString, name);
        QTEST(safe_file_name(name), "safe");
    }
};

VELQUIN_TEST(TestSafeName)
#include "test_safe_name.moc"
