/*
 * Checks that check_structure() lets a run start or refuses it, and that refusal_words() turns a
 * refusal into the exact sentence expected. Each test slot takes its rows from the slot of the
 * same name ending in _data, builds an xtb command line and compares the words with the row's
 * text, where an empty text means no refusal. One pair covers charge, spin and malformed files.
 * The other ties its expectations to what xtb itself did, through energies that XtbOutputReader
 * finds in recorded outputs.
 */
#include "calc/structure_check.h"
#include "calc/xtb_output_reader.h"
#include "calc/xtb_output_text.h"
#include "chem/xyz.h"
#include "support/files.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "window/session_words.h"

using namespace Qt::StringLiterals;

namespace {

// The total energy xtb printed in the recorded output `name`; none when it stopped.
std::optional<double> energy_xtb_found(const QString &name)
{
    XtbOutputReader reader;
    reader.feed_text(xtb_output_text::pane_text(name));
    return reader.result().total_energy;
}

} // namespace

class TestRefusalWords : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("xyz");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("uhf");
        QTest::addColumn<QString>("refusal"); // empty: the run may start

        const QByteArray water = read_all(fixtures + u"/water.xyz"_s);
        const QByteArray ethanol = read_all(fixtures + u"/ethanol_obabel.xyz"_s);
        const QByteArray optimisation_log = read_all(fixtures + u"/ethanol_opt/xtbopt.log"_s);
        // A fixture that could not be read would otherwise reach the rows as an empty file and
        // fail with a misleading refusal.
        QVERIFY(!water.isEmpty() && !ethanol.isEmpty() && !optimisation_log.isEmpty());

        QTest::newRow("water, neutral singlet") << water << "0"
                                                << "0"
                                                << "";
        // 10 - 1 = 9 electrons and one unpaired electron, so multiplicity 2: an odd count with an
        // even multiplicity fits.
        QTest::newRow("water cation, doublet") << water << "1"
                                               << "1"
                                               << "";
        QTest::newRow("water, triplet") << water << "0"
                                        << "2"
                                        << "";
        QTest::newRow("a charge xtb cannot read is xtb's to report") << water << "1.5"
                                                                     << "0"
                                                                     << "";
        // refusals() splits this at the spaces into --chrg 0 --chrg 1. Charge 1 leaves 9
        // electrons, which fit one unpaired; charge 0 would leave 10 and be refused like the
        // "water, doublet" row.
        QTest::newRow("later --chrg counts, as in xtb") << water << "0 --chrg 1"
                                                        << "1"
                                                        << "";
        QTest::newRow("several frames") << optimisation_log << "0"
                                        << "0"
                                        << "文件里有 6 个分子，一次只能算一个啦。计算未开始。\n";
        QTest::newRow("empty file")
            << QByteArray() << "0"
            << "0"
            << "结构文件 in.xyz 读不出来：文件是空的，没有原子。计算未开始。\n";
        QTest::newRow("count does not match")
            << QByteArray("4\n\nO 0 0 0\nH 0 0 1\nH 0 1 0\n") << "0"
            << "0"
            << "结构文件 in.xyz 读不出来：第1行写着4个原子，但只有3个原子行。计算未开始。\n";
        QTest::newRow("unknown element")
            << QByteArray("1\n\nXx 0 0 0\n") << "0"
            << "0"
            << "结构文件 in.xyz 读不出来：第3行的元素符号“Xx”无法识别。计算未开始。\n";
        QTest::newRow("water, doublet")
            << water << "0"
            << "1"
            << "电子数 10（核电荷 10 减去电荷 0）与自旋多重度 2 不符：奇数个电子要偶数的多重度，"
               "偶数个电子要奇数的多重度。计算未开始。\n";
        QTest::newRow("water, charge 10")
            << water << "10"
            << "0"
            << "电子数 0（核电荷 10 减去电荷 10），没有电子可算。计算未开始。\n";
        // 26 - 25 = 1 electron, but --uhf 2 needs two. Parity is wrong here too (odd count, odd
        // multiplicity 3), so the row also fixes which of the two refusals is reported.
        QTest::newRow("ethanol, more unpaired than electrons")
            << ethanol << "25"
            << "2"
            << "电子数 1（核电荷 26 减去电荷 25）少于自旋多重度 3 要的 2 "
               "个未成对电子。计算未开始。\n";
        // The multiplicity is the --uhf value plus one: -1 + 1 = 0.
        QTest::newRow("multiplicity zero") << water << "0"
                                           << "-1"
                                           << "自旋多重度 0 不可能，至少是 1。计算未开始。\n";
        // The value does not fit 64 bits. The expected words still differ by exactly one, 2^62 and
        // 2^62 - 1, so the number is capped where adding one cannot overflow.
        QTest::newRow("a multiplicity too large to hold")
            << water << "0"
            << "99999999999999999999999"
            << "电子数 10（核电荷 10 减去电荷 0）少于自旋多重度 4611686018427387904 要的 "
               "4611686018427387903 个未成对电子。计算未开始。\n";
    }
    // Dichloromethane as other programs write it, each file recorded with the output of xtb 6.5.1
    // for it: what xtb computes exactly like the plain file is accepted and read as the plain
    // file's atoms; what xtb cannot read, or reads as another molecule, is refused with why.
    void files_as_xtb_reads_them_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("refusal"); // empty: the run may start

        QTest::newRow("Fortran exponents") << u"fortran_exponents"_s << QString();
        QTest::newRow("labels with numbers") << u"numbered_labels"_s << QString();
        QTest::newRow("lines appended after the atoms") << u"text_after_atoms"_s << QString();
        QTest::newRow("byte-order mark")
            << u"bom"_s
            << u"结构文件 in.xyz 读不出来：文件开头有 UTF-8 的字节顺序标记（BOM），xtb 读不了这样的"
               u"文件，请另存为不带 BOM 的文本。计算未开始。\n"_s;
        QTest::newRow("a label whose letters a digit keeps apart")
            << u"labels_apart"_s
            << u"结构文件 in.xyz 读不出来：第4行的原子标签“C1A”会被 xtb 读成 Ca（它把隔开的两个"
               u"字母拼成元素符号）。计算未开始。\n"_s;
    }

    void files_as_xtb_reads_them()
    {
        QFETCH(QString, variant);
        QFETCH(QString, refusal);
        const QByteArray xyz
            = xtb_output_text::fixture_bytes(u"inputs/dichloromethane_%1.xyz"_s.arg(variant));
        const QStringList arguments{
            u"xtb"_s, u"in.xyz"_s, u"--gfn"_s, u"2"_s, u"--chrg"_s, u"0"_s, u"--uhf"_s, u"0"_s};

        // What xtb did with it: the plain file's energy, or an error or another energy.
        const std::optional<double> plain = energy_xtb_found(u"sp_dichloromethane.out"_s);
        // Two empty optionals compare equal, so without a plain energy a variant on which xtb
        // stopped would count as a match below.
        QVERIFY(plain);
        // The equality is exact. A missing or different energy makes the left side false, and then
        // the row must expect a refusal.
        QCOMPARE(energy_xtb_found(u"sp_dichloromethane_%1.out"_s.arg(variant)) == plain,
            refusal.isEmpty());

        const std::optional<StructureRefusal> refused
            = check_structure(xyz, u"in.xyz"_s, arguments);
        QCOMPARE(refused ? refusal_words(*refused) : QString(), refusal);
        // An accepted file must also give the same atoms in our own reader. The frame count is
        // compared first because first() needs a frame.
        if (refusal.isEmpty()) {
            const XyzRead read = read_xyz(xyz);
            QCOMPARE(read.frames.size(), 1);
            QCOMPARE(read.frames.first().molecule,
                read_xyz(read_all(fixtures + u"/dichloromethane_obabel.xyz"_s))
                    .frames.first()
                    .molecule);
        }
    }

    void refusals()
    {
        QFETCH(QByteArray, xyz);
        QFETCH(QString, charge);
        QFETCH(QString, uhf);
        QFETCH(QString, refusal);
        QStringList arguments{u"xtb"_s, u"in.xyz"_s, u"--gfn"_s, u"2"_s, u"--chrg"_s};
        // A plain charge such as "0" stays one argument; "0 --chrg 1" becomes three, which puts a
        // second --chrg on the command line.
        arguments << charge.split(u' ') << u"--uhf"_s << uhf;
        const std::optional<StructureRefusal> refused
            = check_structure(xyz, u"in.xyz"_s, arguments);
        // A null QString equals an empty one, so no refusal matches the rows' "".
        QCOMPARE(refused ? refusal_words(*refused) : QString(), refusal);
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
VELQUIN_TEST(TestRefusalWords)
#include "test_refusal_words.moc"
