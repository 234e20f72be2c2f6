/*
 * Feeds text to split_shell_words and checks the words or the error that come back. Qt Test runs a
 * slot ending in _data first, then calls the slot of the same name once per row, where QFETCH
 * picks up the columns by name. Text that splits goes into the first table, whose test compares
 * both error and words; text that cannot be split goes into the second, whose test compares the
 * error alone.
 */
#include "calc/shell_split.h"
#include "support/registered_test.h"

using namespace Qt::StringLiterals;

// Test columns travel as QVariant, so addColumn needs the enum declared as a metatype.
Q_DECLARE_METATYPE(SplitError)

class TestShellSplit : public QObject
{
    Q_OBJECT

private slots:
    void splits_like_a_posix_shell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");

        QTest::newRow("empty") << u""_s << QStringList();
        QTest::newRow("only separators") << u" \t\r\n "_s << QStringList();
        QTest::newRow("runs of separators are one")
            << u"  --cycles \t\r\n 100  "_s << QStringList{u"--cycles"_s, u"100"_s};
        // Only ASCII blanks part words here: U+3000 stays inside its word, while the plain blank
        // after b ends it.
        QTest::newRow("full-width blank is ordinary")
            << u"a\u3000b c"_s << QStringList{u"a\u3000b"_s, u"c"_s};
        QTest::newRow("other white space is ordinary")
            << u"a\u00A0b\vc\fd"_s << QStringList{u"a\u00A0b\vc\fd"_s};
        QTest::newRow("single quotes are literal")
            << u"'a \"b\" \\c $d'"_s << QStringList{u"a \"b\" \\c $d"_s};
        QTest::newRow("double quotes keep blanks")
            << u"\"a  b\" c"_s << QStringList{u"a  b"_s, u"c"_s};
        QTest::newRow("double quotes: backslash escapes quote and backslash")
            << u"\"q\\\" b\\\\s\""_s << QStringList{u"q\" b\\s"_s};
        // Even \$ keeps its backslash, though a POSIX shell would drop it inside double quotes.
        QTest::newRow("double quotes: backslash before other stays")
            << u"\"a\\nb\\$c\\'d\""_s << QStringList{u"a\\nb\\$c\\'d"_s};
        QTest::newRow("double quotes: single quote is literal")
            << u"\"it's\""_s << QStringList{u"it's"_s};
        QTest::newRow("outside quotes: backslash escapes anything")
            << u"a\\ b \\'c\\\" \\\\ \\n"_s << QStringList{u"a b"_s, u"'c\""_s, u"\\"_s, u"n"_s};
        // A POSIX shell would remove this pair as a line continuation; here the line feed becomes
        // part of the word.
        QTest::newRow("outside quotes: escaped line feed is kept")
            << u"a\\\nb"_s << QStringList{u"a\nb"_s};
        QTest::newRow("touching pieces join")
            << u"--opt=\"a b\"'c d'e f"_s << QStringList{u"--opt=a bc de"_s, u"f"_s};
        // QString() equals an empty string in a comparison, so the row asks for a word without
        // characters, be it null or not.
        QTest::newRow("empty double quotes give an empty word")
            << u"a \"\" b"_s << QStringList{u"a"_s, QString(), u"b"_s};
        QTest::newRow("empty single quotes give an empty word")
            << u"'' x"_s << QStringList{QString(), u"x"_s};
        QTest::newRow("empty quotes touching a word add nothing")
            << u"a''\"\"b"_s << QStringList{u"ab"_s};
        QTest::newRow("hash is ordinary")
            << u"# --x a#b"_s << QStringList{u"#"_s, u"--x"_s, u"a#b"_s};
        QTest::newRow("non-ASCII text") << u"名 \"😀 x\""_s << QStringList{u"名"_s, u"😀 x"_s};
    }

    void splits_like_a_posix_shell()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        const SplitResult result = split_shell_words(text);
        QCOMPARE(result.error, SplitError::None);
        QCOMPARE(result.words, words);
    }

    void reports_what_cannot_be_split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SplitError>("error");

        QTest::newRow("apostrophe opens a quote") << u"--name it's"_s << SplitError::UnclosedQuote;
        QTest::newRow("unclosed double quote") << u"--x \"a b"_s << SplitError::UnclosedQuote;
        QTest::newRow("escaped closing double quote") << u"\"a\\\""_s << SplitError::UnclosedQuote;
        // The second quote closes the word after the literal backslash, so the third one opens a
        // new quote that nothing closes.
        QTest::newRow("backslash in single quotes does not escape")
            << u"'a\\''"_s << SplitError::UnclosedQuote;
        QTest::newRow("final backslash") << u"a \\"_s << SplitError::TrailingBackslash;
        QTest::newRow("lone backslash") << u"\\"_s << SplitError::TrailingBackslash;
    }

    void reports_what_cannot_be_split()
    {
        QFETCH(QString, text);
        QFETCH(SplitError, error);
        QCOMPARE(split_shell_words(text).error, error);
    }
};

VELQUIN_TEST(TestShellSplit)
#include "test_shell_split.moc"
