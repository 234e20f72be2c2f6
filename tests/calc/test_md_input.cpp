/*
 * Checks how write_md_input turns text into an md.inp inside a folder: the GBK bytes, the returned
 * path and the reported error. Test rows supply the text or the folder, and a test then runs the
 * call in a fresh temporary folder and reads the disk back. Failing cases also check that what was
 * there before is still there. Expected bytes are written with LF and converted for the platform
 * just before the comparison.
 */
#include "calc/md_input.h"
#include "support/files.h"
#include "support/registered_test.h"
#include "window/md_default.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// What the file holds on this platform for text whose line ends are LF.
QByteArray with_platform_line_ends(QByteArray bytes)
{
#ifdef Q_OS_WIN
    // This puts a CR before each LF whatever stands in front of it, so the expected bytes must
    // hold bare LF: "a\r\n" would become "a\r\r\n".
    bytes.replace("\n", "\r\n");
#endif
    return bytes;
}

} // namespace

class TestMdInput : public QObject
{
    Q_OBJECT

private slots:
    void writes_the_text_in_gbk_data()
    {
        // QFETCH finds a column by this name and type, so a change here must be repeated in the
        // test function.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        // The literal is cut after each pair of GBK bytes because a hex escape takes in all hex
        // digits that follow: "\xBB0" would be read as one escape, not as a byte and the digit 0.
        QTest::newRow("default MD input")
            << default_md_input()
            << QByteArray("$md\n"
                          "nvt= true # whether to enable hot bath\n"
                          "temp= 298.15 # unit: K\n"
                          "time= 50 # unit: ps\n"
                          "step= 4 # unit: fs\n"
                          "dump= 50 # time(fs) interval for writing geom to xtb.trj\n"
                          "hmass= 4 # hydrogen mass\n"
                          "shake= 2 # whether to constrain the bond length\xA3\xBB"
                          "0-no\xA3\xAC"
                          "1-hydrogen\xA3\xAC"
                          "2-all\n"
                          "velo= false # whether to print atom velocity to xtb.trj\n"
                          "restart= false # whether to read atom velocity from mdrestart\n"
                          "$end");
        QTest::newRow("Chinese comment")
            << u"temp= 300 # 温度\n中文注释"_s
            << QByteArray("temp= 300 # \xCE\xC2\xB6\xC8\n\xD6\xD0\xCE\xC4\xD7\xA2\xCA\xCD");
        // The ideographic space U+3000 counts as white space at the start, while the blank line
        // and the spaces around x stay.
        QTest::newRow("white space trimmed at both ends only")
            << u"\n \t\u3000$md\n\n  x \n$end \r\n\n  "_s << QByteArray("$md\n\n  x \n$end");
        // Text that trims to nothing still gives a file, an empty one that replaces the older
        // content.
        QTest::newRow("only white space") << u" \n\t "_s << QByteArray();
    }

    void writes_the_text_in_gbk()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        // For the shorter rows, a tail of this text would remain if the file were overwritten
        // without being cut to its new length.
        QVERIFY(write_file(dir.filePath(u"md.inp"_s), "an older and longer md.inp\n"));

        const MdInputWrite written = write_md_input(dir.path(), text);

        QCOMPARE(written.error, QString());
        QCOMPARE(written.path, QDir::toNativeSeparators(dir.filePath(u"md.inp"_s)));
        QCOMPARE(read_all(dir.filePath(u"md.inp"_s)), with_platform_line_ends(bytes));
    }

    void joins_the_folder_with_one_separator()
    {
        QTemporaryDir dir;
        const QString expected = QDir::toNativeSeparators(dir.filePath(u"md.inp"_s));
        QCOMPARE(write_md_input(dir.path() + u"/"_s, u"$md"_s).path, expected);
        QCOMPARE(read_all(dir.filePath(u"md.inp"_s)), QByteArray("$md"));
    }

    void refuses_what_gbk_cannot_hold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");

        QTest::newRow("emoji") << u"$md\n# 😀\n$end"_s << u"U+1F600"_s;
        QTest::newRow("A with ring") << u"# \u00C5"_s << u"U+00C5"_s;
        // The space stands between two letters, so trimming the ends cannot remove it before the
        // encoder meets it.
        QTest::newRow("no-break space inside") << u"a\u00A0b"_s << u"U+00A0"_s;
        // The encoder would drop this one silently.
        QTest::newRow("lone surrogate") << u"a"_s + QChar(0xD83D) + u"b"_s << u"U+D83D"_s;
    }

    void refuses_what_gbk_cannot_hold()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"md.inp"_s);
        QVERIFY(write_file(path, "old\n"));

        const MdInputWrite written = write_md_input(dir.path(), text);

        // The error names the code point, as U+1F600, although QString holds the emoji as two
        // surrogates.
        QVERIFY2(written.error.contains(named), qPrintable(written.error));
        QCOMPARE(read_all(path), QByteArray("old\n"));
        // The listing shows that no second file, such as a half-written one, remains beside the
        // old md.inp.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"md.inp"_s});
    }

    void reports_a_file_that_cannot_be_written_data()
    {
        QTest::addColumn<QString>("folder"); // relative to a fresh temporary folder

        QTest::newRow("missing folder") << u"missing"_s;
        QTest::newRow("folder is a file") << u"plain_file"_s;
        // "." leads back to the temporary folder itself, where the test has made a directory
        // called md.inp.
        QTest::newRow("md.inp is a folder") << u"."_s;
    }

    void reports_a_file_that_cannot_be_written()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        QVERIFY(write_file(dir.filePath(u"plain_file"_s), "kept"));
        QVERIFY(QDir(dir.path()).mkdir(u"md.inp"_s));

        const MdInputWrite written = write_md_input(dir.filePath(folder), u"$md"_s);

        QVERIFY(!written.error.isEmpty());
        QCOMPARE(read_all(dir.filePath(u"plain_file"_s)), QByteArray("kept"));
        QVERIFY(QFileInfo(dir.filePath(u"md.inp"_s)).isDir());
    }
};

VELQUIN_TEST(TestMdInput)
#include "test_md_input.moc"
