/*
 * Checks that OutputLineDecoder turns raw output bytes into text of whole lines, however the reads
 * cut them. A line comes out of take_lines only when its end is certain, and finish gives what is
 * still held. The decoder therefore carries state from read to read: an open line, a partial UTF-8
 * character or a CR that may belong to a CR LF pair. One test compares the result of each read,
 * the other only the joined text over every possible cut in two.
 */
#include "calc/output_lines.h"
#include "support/registered_test.h"

using namespace Qt::StringLiterals;

namespace {

// Feeds the reads in order; returns what each read gave, then what finish() gave.
QStringList decode_reads(const QList<QByteArray> &reads)
{
    // All reads go through one decoder, since a line or character begun in one read is completed
    // by a later one.
    OutputLineDecoder decoder;
    QStringList results;
    for (const QByteArray &read : reads)
        results << decoder.take_lines(read);
    // finish adds one entry even when nothing is held, so an expected list is one longer than its
    // reads: no reads give a single empty string.
    results << decoder.finish();
    return results;
}

} // namespace

class TestOutputLines : public QObject
{
    Q_OBJECT

private slots:
    void delivers_each_line_once_complete_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QStringList>("results"); // per read, then finish()

        QTest::newRow("no reads") << QList<QByteArray>{} << QStringList{u""_s};
        QTest::newRow("LF") << QList<QByteArray>{"a\nb\n"} << QStringList{u"a\nb\n"_s, u""_s};
        QTest::newRow("CR LF") << QList<QByteArray>{"a\r\nb\r\n"}
                               << QStringList{u"a\nb\n"_s, u""_s};
        QTest::newRow("lone CR updates")
            << QList<QByteArray>{"10%\r20%\r30%\n"} << QStringList{u"10%\n20%\n30%\n"_s, u""_s};
        // The first CR ends the line "a", and the second pairs with the LF to end an empty line.
        QTest::newRow("CR CR LF is two line ends")
            << QList<QByteArray>{"a\r\r\nb\n"} << QStringList{u"a\n\nb\n"_s, u""_s};
        QTest::newRow("empty lines")
            << QList<QByteArray>{"\n\n\r\n"} << QStringList{u"\n\n\n"_s, u""_s};
        // After "x\na\r" only "x\n" comes out: the CR could be half of a CR LF, so "a" waits. The
        // LF that opens the next read completes the pair and gives one line end, not two.
        QTest::newRow("CR LF split across reads")
            << QList<QByteArray>{"x\na\r", "\nb\n"} << QStringList{u"x\n"_s, u"a\nb\n"_s, u""_s};
        QTest::newRow("CR at end, then other text")
            << QList<QByteArray>{"a\r", "b\n"} << QStringList{u""_s, u"a\nb\n"_s, u""_s};
        // The second CR proves that the first was a line end by itself, then waits in its turn.
        // The "b" settles it as an empty line.
        QTest::newRow("CR at end, then CR")
            << QList<QByteArray>{"a\r\r", "b"} << QStringList{u"a\n"_s, u"\n"_s, u"b"_s};
        // With no further read to settle the CR, finish treats it as a line end.
        QTest::newRow("CR at end of the last read")
            << QList<QByteArray>{"a\nb\r"} << QStringList{u"a\n"_s, u"b\n"_s};
        QTest::newRow("lone CR as the last read")
            << QList<QByteArray>{"a", "\r"} << QStringList{u""_s, u""_s, u"a\n"_s};
        QTest::newRow("line grows over reads") << QList<QByteArray>{"abc", "def", "\nx"}
                                               << QStringList{u""_s, u""_s, u"abcdef\n"_s, u"x"_s};
        QTest::newRow("last line without line end")
            << QList<QByteArray>{"a\nlast"} << QStringList{u"a\n"_s, u"last"_s};
        // An empty read settles nothing: the CR held after "a" is still waiting when the LF
        // arrives two reads later.
        QTest::newRow("empty reads") << QList<QByteArray>{"", "a\r", "", "\n", ""}
                                     << QStringList{u""_s, u""_s, u""_s, u"a\n"_s, u""_s, u""_s};

        QTest::newRow("two-byte character split across reads")
            << QList<QByteArray>{"H\xC3", "\xB6lzer\n"} << QStringList{u""_s, u"Hölzer\n"_s, u""_s};
        QTest::newRow("four-byte character in three reads") << QList<QByteArray>{
            "\xF0\x9F", "\x98", "\x80\n"} << QStringList{u""_s, u""_s, u"😀\n"_s, u""_s};
        QTest::newRow("invalid byte") << QList<QByteArray>{"a\xFF"
                                                           "b\n"}
                                      << QStringList{u"a\uFFFDb\n"_s, u""_s};
        // Qt's decoder gives one U+FFFD per byte of a truncated sequence; the line end survives.
        QTest::newRow("truncated sequence before a line end")
            << QList<QByteArray>{"a\xE4\xB8\nb\n"} << QStringList{u"a\uFFFD\uFFFD\nb\n"_s, u""_s};
        // These bytes would encode a surrogate, which UTF-8 does not allow, so each of the three
        // becomes U+FFFD.
        QTest::newRow("encoded surrogate")
            << QList<QByteArray>{"\xED\xA0\x80\n"} << QStringList{u"\uFFFD\uFFFD\uFFFD\n"_s, u""_s};
        // The two bytes are held in case the third arrives, and finish turns each of them into
        // U+FFFD.
        QTest::newRow("truncated sequence at the end of the pipe")
            << QList<QByteArray>{"ok\n\xE4\xB8"} << QStringList{u"ok\n"_s, u"\uFFFD\uFFFD"_s};
        // The explicit length 7 counts three mark bytes, a, NUL, b and LF. Without it, QByteArray
        // would stop at the NUL.
        QTest::newRow("byte order mark and NUL kept") << QList<QByteArray>{QByteArray("\xEF\xBB\xBF"
                                                                                      "a\0b\n",
            7)} << QStringList{u"\uFEFFa"_s + QChar(0) + u"b\n"_s, u""_s};

        QTest::newRow("signs replaced")
            << QList<QByteArray>{"\xC3\x85 \xC2\xB0 \xCE\xB1 \xCE\xB2 \xCE\xB3\n"}
            << QStringList{u"A deg alpha beta gamma\n"_s, u""_s};
        // The ö stays, as only certain signs are replaced. The last line has no line end, yet
        // finish replaces its Å too.
        QTest::newRow("signs replaced in lines of xtb")
            << QList<QByteArray>{"grad. 0.1E-02 Eh/\xCE\xB1 :\r\n", "angle 104.5\xC2\xB0\r",
                   "\n\xC3\x85ngstr\xC3\xB6m"}
            << QStringList{
                   u"grad. 0.1E-02 Eh/alpha :\n"_s, u""_s, u"angle 104.5deg\n"_s, u"Angström"_s};
        // U+212B looks like the Å that is replaced, U+00C5, but is another code point.
        QTest::newRow("Angstrom sign and capital alpha stay") << QList<QByteArray>{
            "\xE2\x84\xAB \xCE\x91\n"} << QStringList{u"\u212B \u0391\n"_s, u""_s};
        QTest::newRow("sign split across reads")
            << QList<QByteArray>{"\xCE", "\xB3\n"} << QStringList{u""_s, u"gamma\n"_s, u""_s};
    }

    void delivers_each_line_once_complete()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QStringList, results);
        QCOMPARE(decode_reads(reads), results);
    }

    // However the pipe cuts the bytes, the lines that come out together are the same.
    void any_cut_gives_the_same_text_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        QTest::newRow("line ends of every kind")
            << QByteArray("one\r\ntwo\rthree\n\r\nfour\r\r five")
            << u"one\ntwo\nthree\n\nfour\n\n five"_s;
        QTest::newRow("characters of every length")
            << QByteArray("\xC3\xB6\r\n\xE4\xB8\xAD\r\xF0\x9F\x98\x80\n\xCE\xB1\xC3\x85")
            << u"ö\n中\n😀\nalphaA"_s;
        // The C3 and the E4 B8 are sequences broken off by a line end, and the 80 continues no
        // character. The line ends must survive between them.
        QTest::newRow("invalid bytes beside line ends") << QByteArray(
            "\xFF\r\n\xC3\r\xE4\xB8\n\x80") << u"\uFFFD\n\uFFFD\n\uFFFD\uFFFD\n\uFFFD"_s;
    }

    void any_cut_gives_the_same_text()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The cut runs from 0 to the full size inclusive, so either read may be empty.
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
            const QStringList results = decode_reads({bytes.first(cut), bytes.sliced(cut)});
            // Joining hides which read gave a line, since that depends on the cut.
            QCOMPARE(results.join(QString()), text);
        }
        // One byte per read splits all CR LF pairs and multi-byte characters at every point at
        // once.
        QList<QByteArray> single_bytes;
        for (const char byte : bytes)
            single_bytes << QByteArray(1, byte);
        QCOMPARE(decode_reads(single_bytes).join(QString()), text);
    }
};

VELQUIN_TEST(TestOutputLines)
#include "test_output_lines.moc"
