/*
 * Compares posix_quote's output with the exact text expected for each value, then has a real sh
 * read that text back, so both the spelling and its meaning to a shell are checked. The table slot
 * fills the rows and the slot of the same name runs once per row. A last check passes a QString
 * instead of bytes.
 */
#include "cluster/posix_quote.h"
#include "support/registered_test.h"

#include <QProcess>

using namespace Qt::StringLiterals;

class TestPosixQuote : public QObject
{
    Q_OBJECT

private slots:
    void quoted_word_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("quoted");
        QTest::newRow("empty") << QByteArray() << QByteArray("''");
        QTest::newRow("plain") << QByteArray("water.xyz") << QByteArray("'water.xyz'");
        QTest::newRow("blanks and tabs") << QByteArray("a b\tc") << QByteArray("'a b\tc'");
        // Nothing can be escaped inside single quotes, so each quote closes the word, adds \' and
        // reopens it: it's becomes 'it'\''s'.
        QTest::newRow("single quotes")
            << QByteArray("it's 'x'") << QByteArray("'it'\\''s '\\''x'\\'''");
        QTest::newRow("only a quote") << QByteArray("'") << QByteArray("''\\'''");
        QTest::newRow("command substitution")
            << QByteArray("$(touch pwned);'x\".xyz") << QByteArray("'$(touch pwned);'\\''x\".xyz'");
        QTest::newRow("backticks, variables, globs") << QByteArray(
            "`id` $HOME ${X:-y} * ? [a] ~ !") << QByteArray("'`id` $HOME ${X:-y} * ? [a] ~ !'");
        QTest::newRow("backslashes") << QByteArray("a\\b\\") << QByteArray("'a\\b\\'");
        QTest::newRow("line breaks") << QByteArray("a\nb\r\n") << QByteArray("'a\nb\r\n'");
        QTest::newRow("leading dash") << QByteArray("-rf") << QByteArray("'-rf'");
        QTest::newRow("Chinese in UTF-8")
            << u"水 分子.xyz"_s.toUtf8() << QByteArray("'") + u"水 分子.xyz"_s.toUtf8() + "'";
        QTest::newRow("GBK bytes") << QByteArray("\xcb\xae") << QByteArray("'\xcb\xae'");
    }

    void quoted_word()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, quoted);
        QCOMPARE(posix_quote(QByteArrayView(value)), quoted);

        // The real shell, given the script as ssh gives it, reads the word back as the very
        // bytes and runs nothing.
        QProcess shell;
        shell.setWorkingDirectory(QDir::tempPath());
        shell.start(u"sh"_s, {u"-s"_s});
        // The fixed %s format keeps percent signs and backslashes in the value literal and adds no
        // line break to the output.
        shell.write("printf '%s' " + quoted);
        // With -s the shell reads commands until its input ends; left open, it would keep waiting
        // and waitForFinished would time out.
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished());
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(shell.readAllStandardOutput(), value);
    }

    void text_is_quoted_as_utf8()
    {
        QCOMPARE(posix_quote(u"a'β"_s), QByteArray("'a'\\''") + u"β"_s.toUtf8() + "'");
    }
};

VELQUIN_TEST(TestPosixQuote)
#include "test_posix_quote.moc"
