/*
 * Checks the readers of xtb's vibspectrum and g98.out, and normal_modes, which joins their
 * results. The first file gives the mode numbers, wavenumbers and intensities, the second the
 * structure and the displacements of each mode. Joining keeps the rows that are vibrations and
 * adds displacements where the two files agree. Broken inputs are short texts or recorded files
 * cut or altered, and a reader must answer them with its message and no data.
 */
#include "chem/g98.h"
#include "chem/normal_modes.h"
#include "chem/vibspectrum.h"
#include "support/metatypes.h"
#include "support/recorded.h"
#include "support/registered_test.h"

using namespace Qt::StringLiterals;

// Lets QList<VibspectrumRow> be a column of test data.
Q_DECLARE_METATYPE(VibspectrumRow)

namespace {

// The file up to the start of its line holding `text`.
QByteArray cut_before(const QString &name, const QByteArray &text)
{
    const QByteArray bytes = recorded(name);
    // Searches back from the text to the newline before it and keeps that newline: "ab\ncd\n" cut
    // before "d" finds 4, then 2, and leaves "ab\n". Text in the first line gives -1 + 1 = 0, so
    // nothing is left. The text has to be in the file, or the search starts from the last byte.
    return bytes.left(bytes.lastIndexOf('\n', bytes.indexOf(text)) + 1);
}

} // namespace

namespace QTest {
// QCOMPARE uses this to print a row that differs, and frees the result with delete[], which is why
// it comes from qstrdup. The specialisation has to stand before the first comparison of rows.
// Numbers are printed with six digits, 133.36373 as 133.364, so two rows that differ can look
// alike.
template <> char *toString(const VibspectrumRow &row)
{
    return qstrdup(QByteArray::number(row.mode) + ' ' + QByteArray::number(row.wavenumber) + ' '
        + QByteArray::number(row.ir_intensity) + (row.is_vibration ? " vibration" : " projected"));
}
template <> char *toString(const Vec3 &v)
{
    return qstrdup(
        QByteArray::number(v.x) + ' ' + QByteArray::number(v.y) + ' ' + QByteArray::number(v.z));
}
} // namespace QTest

class TestVibrations : public QObject
{
    Q_OBJECT

private slots:
    void reads_vibspectrum_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<VibspectrumRow>>("vibrations");
        QTest::addColumn<QList<int>>("imaginary");

        // Three atoms have 3 × 3 = 9 modes. The first six are checked in the test itself, so the
        // vibrations listed here start at 7.
        QTest::newRow("water") << recorded(u"water_ohess/vibspectrum"_s)
                               << QList<VibspectrumRow>{{7, 1540.99, 133.36373, true},
                                      {8, 3637.81, 6.62156, true}, {9, 3646.08, 16.70847, true}}
                               << QList<int>();
        // Four atoms give 12 modes, six of them vibrations. The negative wavenumber of mode 7 is
        // how the file shows an imaginary one.
        QTest::newRow("planar ammonia, a saddle point")
            << recorded(u"ammonia_planar_ohess/vibspectrum"_s)
            << QList<VibspectrumRow>{{7, -970.78, 553.27361, true}, {8, 1463.05, 33.76436, true},
                   {9, 1463.31, 33.70659, true}, {10, 3612.11, 0, true},
                   {11, 3723.04, 0.23099, true}, {12, 3723.16, 0.22767, true}}
            << QList<int>{7};
    }

    void reads_vibspectrum()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<VibspectrumRow>, vibrations);
        QFETCH(QList<int>, imaginary);

        const VibspectrumRead read = read_vibspectrum(bytes);

        // Checked first, as the loop below takes rows by index and a refused file has none.
        QCOMPARE(read.error, QString());
        // The six translations and rotations come first, projected out at -0.00 or 0.00.
        for (qsizetype row = 0; row < 6; ++row) {
            QCOMPARE(read.rows[row].mode, row + 1);
            QVERIFY(!read.rows[row].is_vibration);
            // A wavenumber of -0.00 is read as negative zero, which is not below 0, so the minus
            // sign alone must not make a mode imaginary.
            QVERIFY(!read.rows[row].is_imaginary());
            QCOMPARE(read.rows[row].wavenumber, 0.0);
        }
        QCOMPARE(read.rows.sliced(6), vibrations);
        QList<int> found;
        // Goes through the projected rows too, so one of them taken for imaginary would show up in
        // the list.
        for (const VibspectrumRow &row : read.rows) {
            if (row.is_imaginary())
                found.append(row.mode);
        }
        QCOMPARE(found, imaginary);
    }

    void refuses_a_broken_vibspectrum_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        const QString water = u"water_ohess/vibspectrum"_s;
        // An empty file fails at its missing header, before any row is looked for.
        QTest::newRow("empty") << QByteArray() << u"文件里没有“$vibrational spectrum”"_s;
        // The rows before the cut are complete, so the missing "$end" is the one sign that the
        // file stops early.
        QTest::newRow("cut before $end")
            << cut_before(water, "$end") << u"文件不完整：没有“$end”"_s;
        QTest::newRow("no rows") << QByteArray("$vibrational spectrum\n$end\n")
                                 << u"第2行之前没有振动模式"_s;
        QTest::newRow("wavenumber unreadable") << recorded(water).replace(
            "1540.99", "1540,99") << u"第10行读不出振动模式：“7 a 1540,99 133.36373 YES YES”"_s;
        // Mode 8 is renumbered 9, so the count jumps from 7 to 9. The numbers must run without a
        // gap, since a mode is later found in the rows by its number.
        QTest::newRow("a mode missing") << recorded(water).replace("     8        a",
            "     9        a") << u"第11行读不出振动模式：“9 a 3637.81 6.62156 YES YES”"_s;
    }

    void refuses_a_broken_vibspectrum()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const VibspectrumRead read = read_vibspectrum(bytes);
        QCOMPARE(read.error, error);
        // Rows read before the bad line are dropped too, so a caller doesn't get part of a
        // spectrum.
        QVERIFY(read.rows.isEmpty());
    }

    void reads_g98_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Molecule>("molecule");
        QTest::addColumn<QList<double>>("wavenumbers");
        QTest::addColumn<QList<double>>("intensities");
        QTest::addColumn<int>("mode"); // whose displacements are checked
        QTest::addColumn<QList<Vec3>>("displacements");

        // This file has four decimals where vibspectrum has two: 1540.9926 here is 1540.99 there.
        // The 0 after the intensities picks the first mode for the check of displacements.
        QTest::newRow("water") << recorded(u"water_ohess/g98.out"_s)
                               << Molecule{{{8, {0, 0, 0.106019}},
                                      {1, {0.000002, 0.772360, -0.463511}},
                                      {1, {-0.000006, -0.772361, -0.463508}}}}
                               << QList<double>{1540.9926, 3637.8134, 3646.0762}
                               << QList<double>{133.3637, 6.6216, 16.7085} << 0
                               << QList<Vec3>{{0, 0, 0.28}, {0, -0.40, -0.55}, {0, 0.40, -0.55}};
        QTest::newRow("planar ammonia: the imaginary mode")
            << recorded(u"ammonia_planar_ohess/g98.out"_s)
            << Molecule{{{7, {0, 0, 0}}, {1, {0.992825, -0.000005, -0.000003}},
                   {1, {-0.496408, 0.859814, 0}}, {1, {-0.496417, -0.859809, 0.000003}}}}
            << QList<double>{-970.7776, 1463.0541, 1463.3110, 3612.1086, 3723.0353, 3723.1565}
            << QList<double>{553.2736, 33.7644, 33.7066, 0, 0.2310, 0.2277} << 0
            << QList<Vec3>{{0, 0, 0.42}, {0, 0, -0.52}, {0, 0, -0.52}, {0, 0, -0.52}};
        // Modes stand three to a block, so index 5 is the last column of the second block. A
        // reader that stopped after one block, or mixed up its columns, would fail here.
        QTest::newRow("planar ammonia: the last mode, in the second block")
            << recorded(u"ammonia_planar_ohess/g98.out"_s)
            << Molecule{{{7, {0, 0, 0}}, {1, {0.992825, -0.000005, -0.000003}},
                   {1, {-0.496408, 0.859814, 0}}, {1, {-0.496417, -0.859809, 0.000003}}}}
            << QList<double>{-970.7776, 1463.0541, 1463.3110, 3612.1086, 3723.0353, 3723.1565}
            << QList<double>{553.2736, 33.7644, 33.7066, 0, 0.2310, 0.2277} << 5
            << QList<Vec3>{{0.30, 0, 0}, {-0.78, 0, 0}, {-0.17, 0.35, 0}, {-0.17, -0.35, 0}};
    }

    void reads_g98()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Molecule, molecule);
        QFETCH(QList<double>, wavenumbers);
        QFETCH(QList<double>, intensities);
        QFETCH(int, mode);
        QFETCH(QList<Vec3>, displacements);

        const G98Read read = read_g98(bytes);

        QCOMPARE(read.error, QString());
        QCOMPARE(read.molecule, molecule);
        QList<double> read_wavenumbers, read_intensities;
        for (const G98Mode &each : read.modes) {
            read_wavenumbers.append(each.wavenumber);
            read_intensities.append(each.ir_intensity);
            // One displacement is needed for each atom, even in the modes whose values are not
            // compared below.
            QCOMPARE(each.displacements.size(), molecule.atoms.size());
        }
        // Equal lists also mean an equal number of modes, so the index `mode` below is within
        // range.
        QCOMPARE(read_wavenumbers, wavenumbers);
        QCOMPARE(read_intensities, intensities);
        QCOMPARE(read.modes[mode].displacements, displacements);
    }

    void refuses_a_broken_g98_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        const QString ammonia = u"ammonia_planar_ohess/g98.out"_s;
        QTest::newRow("empty") << QByteArray() << u"文件里没有结构（“Standard orientation:”）"_s;
        // A structure without modes is refused as a whole: the test expects the molecule to be
        // empty as well.
        QTest::newRow("cut after the structure")
            << cut_before(ammonia, " Harmonic") << u"文件里没有振动模式（“Frequencies --”）"_s;
        QTest::newRow("cut inside the displacements")
            << cut_before(ammonia, "   4   1     0.29") << u"文件不完整：第46行后就结束了"_s;
        // A line needs 2 + 3 × 3 = 11 fields, and this one is left with 10. Reading on would shift
        // values between directions or modes.
        QTest::newRow("a displacement column missing")
            << recorded(ammonia).replace("  -0.17   0.35  -0.00", "  -0.17   0.35")
            << u"第46行读不出：“3 1 0.29 -0.50 -0.00 0.35 -0.57 -0.00 -0.17 0.35”"_s;
        // Two intensities remain for three modes, and nothing tells which mode has lost its own.
        QTest::newRow("intensities missing")
            << recorded(ammonia).replace(" IR Inten    --     0.0000", " IR Inten    --")
            << u"第40行读不出：“IR Inten -- 0.2310 0.2277”"_s;
    }

    void refuses_a_broken_g98()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const G98Read read = read_g98(bytes);
        QCOMPARE(read.error, error);
        QVERIFY(read.modes.isEmpty());
        QVERIFY(read.molecule.atoms.isEmpty());
    }

    // xtb lists a single atom's three translations in vibspectrum like vibrations ("a", "YES"),
    // and in g98.out as three modes of no displacement; its output counts no frequency.
    void a_single_atom_has_no_vibrations()
    {
        // One atom has 3 × 1 modes, so the file holds three rows and not the six projected ones
        // that the other molecules start with.
        const VibspectrumRead read = read_vibspectrum(recorded(u"argon_ohess/vibspectrum"_s));
        QCOMPARE(read.error, QString());
        QCOMPARE(read.rows.size(), 3);
        for (const VibspectrumRow &row : read.rows) {
            // The file marks these rows like vibrations, so the reader can't go by its marks
            // alone.
            QVERIFY(!row.is_vibration);
            QVERIFY(!row.is_imaginary());
        }
        const G98Read g98 = read_g98(recorded(u"argon_ohess/g98.out"_s));
        QCOMPARE(g98.molecule.atoms.size(), 1);
        // Although g98.out lists modes for the atom, no row counts as a vibration and the result
        // is empty.
        QVERIFY(normal_modes(read.rows, g98.modes).isEmpty());
    }

    void pairs_the_modes_of_both_files_data()
    {
        QTest::addColumn<QByteArray>("vibspectrum");
        QTest::addColumn<QByteArray>("g98");
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<bool>("with_displacements");

        QTest::newRow("water") << recorded(u"water_ohess/vibspectrum"_s)
                               << recorded(u"water_ohess/g98.out"_s) << QList<int>{7, 8, 9} << true;
        QTest::newRow("planar ammonia") << recorded(u"ammonia_planar_ohess/vibspectrum"_s)
                                        << recorded(u"ammonia_planar_ohess/g98.out"_s)
                                        << QList<int>{7, 8, 9, 10, 11, 12} << true;
        // Three vibrations against six modes: the rows are kept, but without displacements that
        // belong to other atoms.
        QTest::newRow("g98.out of another molecule")
            << recorded(u"water_ohess/vibspectrum"_s) << recorded(u"ammonia_planar_ohess/g98.out"_s)
            << QList<int>{7, 8, 9} << false;
        // The recorded 3637.8134 is 0.0034 from vibspectrum's 3637.81, which rounding explains;
        // the altered 3637.8234 is 0.0134 away, which it does not. One such mode takes the
        // displacements from all three.
        QTest::newRow("same count, other wavenumbers")
            << recorded(u"water_ohess/vibspectrum"_s)
            << recorded(u"water_ohess/g98.out"_s).replace("3637.8134", "3637.8234")
            << QList<int>{7, 8, 9} << false;
        // An empty g98.out reads as no modes, and the vibrations can still be listed.
        QTest::newRow("no g98.out") << recorded(u"water_ohess/vibspectrum"_s) << QByteArray()
                                    << QList<int>{7, 8, 9} << false;
    }

    void pairs_the_modes_of_both_files()
    {
        QFETCH(QByteArray, vibspectrum);
        QFETCH(QByteArray, g98);
        QFETCH(QList<int>, modes);
        QFETCH(bool, with_displacements);
        const QList<VibspectrumRow> rows = read_vibspectrum(vibspectrum).rows;
        const G98Read g98_read = read_g98(g98);

        const QList<NormalMode> paired = normal_modes(rows, g98_read.modes);

        QList<int> numbers;
        for (qsizetype at = 0; at < paired.size(); ++at) {
            numbers.append(paired[at].mode);
            // Mode numbers start at 1 and have no gaps, so mode 7 is found at index 6.
            const VibspectrumRow &row = rows[paired[at].mode - 1];
            QCOMPARE(paired[at].wavenumber, row.wavenumber);
            QCOMPARE(paired[at].ir_intensity, row.ir_intensity);
            QCOMPARE(paired[at].is_imaginary(), row.is_imaginary());
            // The modes of g98.out leave out the projected rows, so they are taken by position:
            // mode 7 is the first in both lists. Without a match they are not indexed at all, as
            // there may be none.
            QCOMPARE(paired[at].displacements,
                with_displacements ? g98_read.modes[at].displacements : QList<Vec3>());
        }
        // The loop sees just the modes that came back; this comparison shows one that is missing
        // or too many.
        QCOMPARE(numbers, modes);
    }
};

VELQUIN_TEST(TestVibrations)
#include "test_vibrations.moc"
