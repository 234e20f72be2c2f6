/*
 * Checks how XYZ text from obabel and xtb is read, either whole by read_xyz or piece by piece by
 * TrajectoryStream, and how frame_energy takes numbers out of a frame's comment line. Inputs are
 * recorded files, used as they are or altered in one respect, so each broken form differs from a
 * real one in a known place. Each test slot takes its rows from the slot of the same name ending
 * in _data, which Qt Test runs first. The whole-file reader is checked against literal values, and
 * then serves as the reference for the stream.
 */
#include "chem/elements.h"
#include "chem/text_lines.h"
#include "chem/xyz.h"
#include "support/recorded.h"
#include "support/registered_test.h"

using namespace Qt::StringLiterals;

namespace {

// A recorded file with its first `from` replaced by `to`: the broken forms stay close to what
// the programs really write.
QByteArray edited(const QString &name, const QByteArray &from, const QByteArray &to)
{
    QByteArray bytes = recorded(name);
    const qsizetype at = bytes.indexOf(from);
    // Aborts when the pattern is gone from the fixture; otherwise the unchanged file would go on
    // to the test as if it were the broken form.
    if (at < 0)
        qFatal("%s not in %s", from.constData(), qPrintable(name));
    return bytes.replace(at, from.size(), to);
}

// xtb's MD trajectories recorded beside the output of the same runs.
QByteArray recorded_md(const QString &name)
{
    return read_all(QStringLiteral(VELQUIN_XTB_FIXTURES "/") + name);
}

// Fifteen significant digits keep what xtb printed, while 'g' drops trailing zeros: 0.11700 gives
// 0.117. The expected strings for describe_frame are written in this form.
QString number(double value)
{
    return QString::number(value, 'g', 15);
}

// The frame's place, the energy and gradient norm of its comment, and its atoms.
QString describe_frame(int index, const XyzFrame &frame)
{
    const FrameEnergy energy = frame_energy(frame.comment).value_or(FrameEnergy{});
    // The index fills %1 first, then the two-argument call fills %2 and %3 together. A missing
    // gradient norm is shown as 0.
    QString text = u"frame %1 energy %2 gnorm %3:"_s.arg(index).arg(
        number(energy.energy), number(energy.gradient_norm.value_or(0)));
    for (const Atom &atom : frame.molecule.atoms) {
        // The element lookup is dereferenced unchecked, so the atom must carry an atomic number
        // that the element table knows.
        text += u" %1 %2 %3 %4"_s.arg(QLatin1StringView(element(atom.atomic_number)->symbol),
            number(atom.position.x), number(atom.position.y), number(atom.position.z));
    }
    return text;
}

} // namespace

// Test columns and QFETCH store values through Qt's meta-type system. The macro has to stand
// outside any namespace and before the first use of Atom as a column type.
Q_DECLARE_METATYPE(Atom)

namespace QTest {
// QCOMPARE calls this to print both atoms when they differ. Qt Test releases the text with
// delete[], hence qstrdup. Coordinates get the default six significant digits, so 1.00534083578025
// prints as 1.00534, and two atoms that differ further on look alike in the failure message.
template <> char *toString(const Atom &atom)
{
    return qstrdup(QByteArray::number(atom.atomic_number) + ' '
        + QByteArray::number(atom.position.x) + ' ' + QByteArray::number(atom.position.y) + ' '
        + QByteArray::number(atom.position.z));
}
} // namespace QTest

class TestXyz : public QObject
{
    Q_OBJECT

private slots:
    void reads_every_frame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("atoms"); // in each frame
        QTest::addColumn<Atom>("first_atom"); // of the first frame
        QTest::addColumn<Atom>("last_atom"); // of the last frame
        QTest::addColumn<QString>("last_comment");

        const Atom ethanol_first{6, {1.02147, -0.04929, 0.08295}};
        const Atom ethanol_last{1, {2.67786, -0.24755, 2.02283}};
        // Shared by xtbopt.xyz and the last frame of xtbopt.log: both end on the same geometry,
        // though the energies in their comments differ from the eleventh decimal on.
        const Atom optimised_last{1, {2.69580008036616, -0.31466737912589, 2.02768131690830}};
        const QString optimised_comment
            = u" energy: -11.394338548851 gnorm: 0.000524144506 xtb: 6.5.1 (unknown)"_s;

        QTest::newRow("obabel") << recorded(u"ethanol_obabel.xyz"_s) << 1 << 9 << ethanol_first
                                << ethanol_last << QString();
        // The line-end rows expect exactly what the plain file gives, so a stray CR must not end
        // up in a comment or a coordinate.
        QTest::newRow("obabel, CR LF") << recorded(u"ethanol_obabel.xyz"_s).replace("\n", "\r\n")
                                       << 1 << 9 << ethanol_first << ethanol_last << QString();
        QTest::newRow("obabel, CR") << recorded(u"ethanol_obabel.xyz"_s).replace("\n", "\r") << 1
                                    << 9 << ethanol_first << ethanol_last << QString();
        // Dropping the last byte leaves the final atom line without its line end; that atom still
        // counts.
        QTest::newRow("obabel, no line end at the end")
            << recorded(u"ethanol_obabel.xyz"_s).chopped(1) << 1 << 9 << ethanol_first
            << ethanol_last << QString();
        // Lines of nothing but blanks and tabs after the atoms must not be taken for the count
        // line of another frame.
        QTest::newRow("obabel, trailing blank lines")
            << recorded(u"ethanol_obabel.xyz"_s) + "\n  \n\t\n"
            << 1 << 9 << ethanol_first << ethanol_last << QString();
        QTest::newRow("obabel, two-letter symbols")
            << recorded(u"dichloromethane_obabel.xyz"_s) << 1 << 5
            << Atom{17, {1.06844, 0.06263, 0.01573}} << Atom{1, {3.19860, -0.91295, 0.30698}}
            << QString();
        // The blank in the pattern keeps the replacement to the symbol column. Symbols are matched
        // whatever their case: "CL" and "cl" both give atomic number 17.
        QTest::newRow("two-letter symbols in capitals")
            << recorded(u"dichloromethane_obabel.xyz"_s).replace("Cl ", "CL ") << 1 << 5
            << Atom{17, {1.06844, 0.06263, 0.01573}} << Atom{1, {3.19860, -0.91295, 0.30698}}
            << QString();
        QTest::newRow("two-letter symbols in lower case")
            << recorded(u"dichloromethane_obabel.xyz"_s).replace("Cl ", "cl ") << 1 << 5
            << Atom{17, {1.06844, 0.06263, 0.01573}} << Atom{1, {3.19860, -0.91295, 0.30698}}
            << QString();
        QTest::newRow("xtb optimised structure")
            << recorded(u"ethanol_opt/xtbopt.xyz"_s) << 1 << 9
            << Atom{6, {1.00534083578025, -0.04367620131319, 0.08490185349774}} << optimised_last
            << optimised_comment;
        // The log holds one frame per geometry, so its first atom is still the input's and its
        // last atom the optimised one.
        QTest::newRow("xtb optimisation log")
            << recorded(u"ethanol_opt/xtbopt.log"_s) << 6 << 9 << ethanol_first << optimised_last
            << u" energy: -11.394338548836 gnorm: 0.000522797632 xtb: 6.5.1 (unknown)"_s;
        QTest::newRow("xtb structure displaced along an imaginary mode")
            << recorded(u"ammonia_planar_ohess/xtbhess.xyz"_s) << 1 << 4
            << Atom{7, {0.00000037836184, 0.00000019459392, 0.11148982725268}}
            << Atom{1, {-0.49641740336183, -0.85980920125056, -0.13853334441777}}
            << u" xtb: 6.5.1 (unknown)"_s;
        QTest::newRow("xtb MD trajectory")
            << recorded(u"water_md/xtb.trj"_s) << 5 << 3 << Atom{8, {0, 0, 0.117}}
            << Atom{1, {0.01520048244483, -0.76373449074354, -0.43350885285800}}
            << u" energy: -5.068064624825 gnorm: 0.068896267215 xtb: 6.5.1 (unknown)"_s;
        // Text after the atoms is ignored as long as it does not look like an atom. The row with
        // "H 0 0 5" in names_the_line_at_fault_data shows the other side: there the extra line is
        // an error.
        QTest::newRow("lines appended right after the atoms")
            << recorded(u"dichloromethane_obabel.xyz"_s) + "written by a program\n"
            << 1 << 5 << Atom{17, {1.06844, 0.06263, 0.01573}}
            << Atom{1, {3.19860, -0.91295, 0.30698}} << QString();
        // Here a frame takes 8 lines: the count, the comment, 3 atoms and 3 velocities. The
        // expected last atom is the third position line, so velocities must not be read as atoms
        // or as a new frame.
        QTest::newRow("xtb MD trajectory with velocities")
            << recorded(u"water_md_velocities/xtb.trj"_s) << 2 << 3 << Atom{8, {0, 0, 0.117}}
            << Atom{1, {-0.01367321324339, -0.77409916658674, -0.46352466776246}}
            << u" energy: -5.070536587965 gnorm: 0.003411501516 xtb: 6.5.1 (unknown)"_s;
    }

    void reads_every_frame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, frames);
        QFETCH(int, atoms);
        QFETCH(Atom, first_atom);
        QFETCH(Atom, last_atom);
        QFETCH(QString, last_comment);

        const XyzRead read = read_xyz(bytes);

        // The error is compared first, so a failure shows the reader's message and not just a
        // wrong number of frames.
        QCOMPARE(read.error, QString());
        // A failed QCOMPARE leaves the function, so with the row's counts above zero the first()
        // and last() calls below are not reached on an empty list.
        QCOMPARE(read.frames.size(), frames);
        for (const XyzFrame &frame : read.frames)
            QCOMPARE(frame.molecule.atoms.size(), atoms);
        QCOMPARE(read.frames.first().molecule.atoms.first(), first_atom);
        QCOMPARE(read.frames.last().molecule.atoms.last(), last_atom);
        QCOMPARE(read.frames.last().comment, last_comment);
    }

    void names_the_line_at_fault_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        const QString ethanol = u"ethanol_obabel.xyz"_s;
        QTest::newRow("empty file") << QByteArray() << u"文件是空的，没有原子"_s;
        QTest::newRow("only blank lines") << QByteArray("\n \r\n\t\n") << u"文件是空的，没有原子"_s;
        QTest::newRow("count of zero") << QByteArray("0\n\n") << u"第1行的原子数是0，没有原子"_s;
        QTest::newRow("count is not a number")
            << edited(ethanol, "9\n", "nine\n") << u"第1行应是原子数，却是“nine”"_s;
        QTest::newRow("negative count")
            << edited(ethanol, "9\n", "-9\n") << u"第1行应是原子数，却是“-9”"_s;
        // Cuts the three bytes "9\n\n", the count and the empty comment, so the first atom stands
        // where the count belongs. The message quotes that line with its runs of blanks reduced to
        // one.
        QTest::newRow("no count line") << recorded(ethanol).sliced(3)
                                       << u"第1行应是原子数，却是“C 1.02147 -0.04929 0.08295”"_s;
        QTest::newRow("count larger than the atom lines")
            << edited(ethanol, "9\n", "10\n") << u"第1行写着10个原子，但只有9个原子行"_s;
        QTest::newRow("count smaller than the atom lines")
            << edited(ethanol, "9\n", "8\n") << u"第1行写着8个原子，但第11行又多出一个原子"_s;
        QTest::newRow("blank line among the atoms")
            << edited(ethanol, "O   ", "\nO   ") << u"第1行写着9个原子，但只有2个原子行"_s;
        QTest::newRow("file cut after the count")
            << QByteArray("9\n") << u"第1行写着9个原子，但只有0个原子行"_s;
        // Removing y with the blanks before it leaves a symbol and two numbers. The line must be
        // refused, not read with z moved into y's place.
        QTest::newRow("coordinate missing") << edited(ethanol, "       -0.72113",
            "") << u"第5行读不出原子（应为元素符号和三个坐标）：“O 3.01744 1.24441”"_s;
        QTest::newRow("coordinate not a number")
            << edited(ethanol, "-0.72113", "-0.72x13")
            << u"第5行读不出原子（应为元素符号和三个坐标）：“O 3.01744 -0.72x13 1.24441”"_s;
        // Replaces three characters with three, so the columns of the line stay where they were
        // and only the symbol is wrong.
        QTest::newRow("unknown element")
            << edited(ethanol, "O  ", "Xx ") << u"第5行的元素符号“Xx”无法识别"_s;
        QTest::newRow("an atom after a blank line after the atoms") << recorded(ethanol)
                + "\nH 0 0 5\n" << u"第1行写着9个原子，但第13行又多出一个原子"_s;
        QTest::newRow("byte-order mark")
            << "\xEF\xBB\xBF" + recorded(ethanol)
            << u"文件开头有 UTF-8 的字节顺序标记（BOM），xtb 读不了这样的文件，请另存为不带 BOM 的文本"_s;
        QTest::newRow("a label that xtb reads as another element") << edited(ethanol, "O  ",
            "H1O") << u"第5行的原子标签“H1O”会被 xtb 读成 Ho（它把隔开的两个字母拼成元素符号）"_s;
        const QByteArray optimisation_log = recorded(u"ethanol_opt/xtbopt.log"_s);
        QTest::newRow("last frame cut short") << optimisation_log.left(
            optimisation_log.lastIndexOf('\n', optimisation_log.size() - 2) + 1)
                                              << u"第56行写着9个原子，但只有8个原子行"_s;
        const QByteArray velocities = recorded(u"water_md_velocities/xtb.trj"_s);
        QTest::newRow("velocities cut short")
            << velocities.left(velocities.lastIndexOf('\n', velocities.size() - 2) + 1)
            << u"第9行写着3个原子，但其后的速度只有2行"_s;
    }

    void names_the_line_at_fault()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);

        const XyzRead read = read_xyz(bytes);

        QCOMPARE(read.error, error);
        // An error gives up the whole file: even the complete frames before the fault, such as the
        // first five of the cut optimisation log, are not returned.
        QVERIFY(read.frames.isEmpty());
    }

    // Each number as xtb 6.5.1 read it, recorded with the energy xtb found for water with its
    // oxygen's z written that way, or xtb's error: a form xtb reads as 0.117 reads as 0.117, and
    // every other form (one xtb refuses, or "0,117", which it reads as 0) is refused.
    void reads_numbers_as_xtb_does_data()
    {
        QTest::addColumn<QByteArray>("z");
        QTest::addColumn<bool>("xtb_read_it");

        const QByteArray recorded = recorded_md(u"coordinate_numbers.txt"_s);
        QVERIFY(!recorded.isEmpty());
        // Set when the line for "0.117" is met, so that line must come before the other forms in
        // the record: one met earlier would be compared with an empty view and marked as refused.
        // The view points into the bytes of the record, which must outlive it.
        QByteArrayView plain_energy;
        for (QByteArrayView line : split_lines(recorded)) {
            // Every line needs a tab between the written number and xtb's answer: without one
            // indexOf gives -1, which first() does not accept.
            const qsizetype tab = line.indexOf('\t');
            const QByteArray z = line.first(tab).toByteArray();
            const QByteArrayView xtb = line.sliced(tab + 1);
            if (z == "0.117")
                plain_energy = xtb;
            // The answers are compared as text. An error message differs from the energy as much
            // as another energy does, so both mark the form as one to refuse.
            QTest::newRow(z.constData()) << z << (xtb == plain_energy);
        }
    }

    void reads_numbers_as_xtb_does()
    {
        QFETCH(QByteArray, z);
        QFETCH(bool, xtb_read_it);
        // The line end in the pattern ties it to the last number of a line, the z coordinate, and
        // is put back after the form under test.
        const XyzRead read = read_xyz(recorded(u"water.xyz"_s).replace("0.11700\n", z + '\n'));
        QCOMPARE(read.error.isEmpty(), xtb_read_it);
        if (xtb_read_it)
            QCOMPARE(read.frames.first().molecule.atoms.first(), (Atom{8, {0, 0, 0.117}}));
    }

    // A frame's place holds its text: read alone, it is the same frame.
    void places_each_frame_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("MD") << recorded(u"water_md/xtb.trj"_s);
        QTest::newRow("MD with velocities") << recorded(u"water_md_velocities/xtb.trj"_s);
        // The replacement makes every line one byte longer, so a place counted in normalised text
        // instead of the bytes as given would cut the wrong piece.
        QTest::newRow("CR LF") << recorded(u"ethanol_opt/xtbopt.log"_s).replace("\n", "\r\n");
        QTest::newRow("lines appended after the atoms")
            << recorded(u"dichloromethane_obabel.xyz"_s) + "\nwritten by a program\n";
    }

    void places_each_frame()
    {
        QFETCH(QByteArray, bytes);
        const XyzRead read = read_xyz(bytes);
        QVERIFY(!read.frames.isEmpty());
        qint64 end = 0;
        for (const XyzFrame &frame : read.frames) {
            // Places run in file order and do not overlap. Gaps are allowed, since ignored lines
            // may lie between frames.
            QVERIFY(frame.place.offset >= end);
            end = frame.place.offset + frame.place.size;
            XyzRead alone = read_xyz(bytes.mid(frame.place.offset, frame.place.size));
            QCOMPARE(alone.frames.size(), 1);
            // Read alone, the frame has a place counted from the start of its own piece. It is set
            // to the original place so that the comparison covers the rest of the frame.
            alone.frames.first().place = frame.place;
            QCOMPARE(alone.frames.first(), frame);
        }
    }

    // However the file arrives while xtb writes it, the stream returns what read_xyz reads from
    // the whole file, each frame once.
    void streams_what_the_whole_file_holds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("piece_size");

        const QByteArray trajectory = recorded(u"water_md/xtb.trj"_s);
        const QByteArray velocities = recorded(u"water_md_velocities/xtb.trj"_s);
        // Pieces of one byte split every line and put the CR and LF of a pair into separate calls;
        // 7 and 64 break lines at changing points.
        for (int piece_size : {1, 7, 64, 100000}) {
            QTest::addRow("trajectory in pieces of %d", piece_size) << trajectory << piece_size;
            QTest::addRow("velocities in pieces of %d", piece_size) << velocities << piece_size;
            QTest::addRow("CR LF in pieces of %d", piece_size)
                << QByteArray(trajectory).replace("\n", "\r\n") << piece_size;
            QTest::addRow("unknown element in pieces of %d", piece_size)
                << QByteArray(trajectory).replace("O  ", "Xx ") << piece_size;
            QTest::addRow("last frame cut short in pieces of %d", piece_size)
                << trajectory.chopped(60) << piece_size;
        }
        // With no bytes feed is never called, so finish alone must report the same error as
        // read_xyz does for an empty file.
        QTest::newRow("empty") << QByteArray() << 1;
    }

    void streams_what_the_whole_file_holds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, piece_size);
        const XyzRead whole = read_xyz(bytes);

        TrajectoryStream stream;
        QList<XyzFrame> frames;
        for (qsizetype at = 0; at < bytes.size(); at += piece_size)
            frames += stream.feed(QByteArrayView(bytes).sliced(
                at, std::min<qsizetype>(piece_size, bytes.size() - at)));
        // The end of the input decides about what the stream still holds: a last frame waiting for
        // possible velocities is complete now, while a half-written one is an error.
        const XyzRead rest = stream.finish();
        if (rest.error.isEmpty())
            frames += rest.frames;

        QCOMPARE(rest.error, whole.error);
        // After an error the frames are not compared: the stream may have handed out good frames
        // before it met the fault, whereas read_xyz returns none.
        if (whole.error.isEmpty())
            QCOMPARE(frames, whole.frames);
    }

    void streams_a_frame_once_the_next_line_shows_its_end_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("frame_lines"); // of the first frame, velocities included
        QTest::addColumn<int>("frames_when_its_lines_arrive");

        // Five lines are the count, the comment and three atoms. Velocities might still follow, so
        // nothing may be reported yet.
        QTest::newRow("without velocities: waits for the next frame")
            << recorded(u"water_md/xtb.trj"_s) << 5 << 0;
        // Eight lines include one velocity per atom. Nothing more can belong to the frame, so it
        // is due without a look at the next line.
        QTest::newRow("with velocities: whole at its last velocity")
            << recorded(u"water_md_velocities/xtb.trj"_s) << 8 << 1;
    }

    // Once the first frame has shown that no velocities follow, a frame being written is
    // reported the moment its last atom line is there, not one frame late.
    void later_frames_are_whole_at_their_last_line_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("frame_lines"); // of every frame, velocities included

        QTest::newRow("without velocities") << recorded(u"water_md/xtb.trj"_s) << 5;
        QTest::newRow("with velocities") << recorded(u"water_md_velocities/xtb.trj"_s) << 8;
    }

    void later_frames_are_whole_at_their_last_line()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, frame_lines);
        // Gives the offset just past the line end of the given line, counted from 1, so first()
        // with it takes that many whole lines. The file must hold at least that many.
        const auto end_of_line = [&bytes](int lines) {
            qsizetype end = 0;
            for (int line = 0; line < lines; ++line)
                end = bytes.indexOf('\n', end) + 1;
            return end;
        };

        TrajectoryStream stream;
        // The first frame and the second up to its last atom or velocity line but one.
        const qsizetype almost = end_of_line(2 * frame_lines - 1);
        QCOMPARE(stream.feed(bytes.first(almost)).size(), 1);
        const QList<XyzFrame> second
            = stream.feed(bytes.sliced(almost, end_of_line(2 * frame_lines) - almost));
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.first(), read_xyz(bytes).frames.at(1));
    }

    void streams_a_frame_once_the_next_line_shows_its_end()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, frame_lines);
        QFETCH(int, frames_when_its_lines_arrive);
        qsizetype end = 0;
        for (int line = 0; line < frame_lines; ++line)
            end = bytes.indexOf('\n', end) + 1;

        TrajectoryStream stream;
        QCOMPARE(stream.feed(bytes.first(end)).size(), frames_when_its_lines_arrive);
        // Two bytes of the next frame are enough to release a frame that was held back. The two
        // expected numbers add up to 1, so the frame is reported once, by one call or the other.
        QCOMPARE(stream.feed(bytes.sliced(end, 2)).size(), 1 - frames_when_its_lines_arrive);
        QCOMPARE(stream.error(), QString());
    }

    void reads_xtb_trajectories_as_they_grow_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<qsizetype>("piece"); // bytes per read; 0: the whole file at once
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");

        // Both recordings start from the same water geometry, so this text serves for the rows
        // with and without velocities.
        const QString water_first = u"frame 0 energy -5.070369819159 gnorm 0.00732808287: "
                                    u"O 0 0 0.117 H 0 0.757 -0.469 H 0 -0.757 -0.469"_s;
        const QString water_last = u"frame 41 energy -5.061812739384 gnorm 0.052271323531: "
                                   u"O -0.00992458706133 -0.0226097728267 0.14071517365972 "
                                   u"H -0.06323585087363 0.68195770899966 -0.50518547000992 "
                                   u"H -0.06323575740314 -0.64691078799398 -0.5830605031678"_s;
        for (const qsizetype piece : {qsizetype(0), qsizetype(1), qsizetype(7), qsizetype(4096)}) {
            // The format %lld wants a long long, and qsizetype is not that type on every platform,
            // hence the cast.
            QTest::addRow("md, reads of %lld bytes", qlonglong(piece))
                << u"md_water.trj"_s << piece << 42 << water_first << water_last;
        }
        // Each frame is followed by one line of velocities per atom.
        QTest::newRow("with velocities")
            << u"md_water_velocities.trj"_s << qsizetype(13) << 5 << water_first
            << u"frame 4 energy -5.070426738269 gnorm 0.007287905244: "
               u"O -0.01359045712101 -0.01287888118777 0.11474726609728 "
               u"H -0.05767234162222 0.77811443352778 -0.42268307644336 "
               u"H 0.05663935715537 -0.7819956761203 -0.45091353198638"_s;
    }

    void reads_xtb_trajectories_as_they_grow()
    {
        QFETCH(QString, fixture);
        QFETCH(qsizetype, piece);
        QFETCH(int, frames);
        QFETCH(QString, first);
        QFETCH(QString, last);

        const QByteArray bytes = recorded_md(fixture);
        // A step of 0 would never move the loop on, so 0 stands for the size of the file and gives
        // a single read.
        const qsizetype step = piece == 0 ? bytes.size() : piece;
        TrajectoryStream stream;
        QList<XyzFrame> read;
        for (qsizetype at = 0; at < bytes.size(); at += step)
            read << stream.feed(
                QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
        const XyzRead rest = stream.finish();
        QCOMPARE(rest.error, QString());
        // A trajectory without velocities leaves its last frame in the stream until finish, so the
        // 42 frames are complete only with these added.
        read << rest.frames;

        QCOMPARE(read.size(), frames);
        QCOMPARE(describe_frame(0, read.first()), first);
        QCOMPARE(describe_frame(frames - 1, read.last()), last);
    }

    void reads_the_energy_from_the_comment_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("has_energy");
        QTest::addColumn<double>("energy");
        QTest::addColumn<double>("gradient_norm");

        const QList<XyzFrame> log = read_xyz(recorded(u"ethanol_opt/xtbopt.log"_s)).frames;
        QTest::newRow("first cycle of xtbopt.log")
            << log.first().comment << true << -11.393368351637 << 0.019517808397;
        QTest::newRow("last cycle of xtbopt.log")
            << log.last().comment << true << -11.394338548836 << 0.000522797632;
        QTest::newRow("xtbopt.xyz")
            << read_xyz(recorded(u"ethanol_opt/xtbopt.xyz"_s)).frames.first().comment << true
            << -11.394338548851 << 0.000524144506;
        QTest::newRow("xtbhess.xyz, no energy")
            << u" xtb: 6.5.1 (unknown)"_s << false << 0.0 << 0.0;
        QTest::newRow("obabel's empty comment") << QString() << false << 0.0 << 0.0;
        // A label without a readable number gives no result at all, even though the gradient norm
        // after it is well formed.
        QTest::newRow("energy not a number")
            << u" energy: NaN? gnorm: 0.1"_s << false << 0.0 << 0.0;
    }

    void reads_the_energy_from_the_comment()
    {
        QFETCH(QString, comment);
        QFETCH(bool, has_energy);
        QFETCH(double, energy);
        QFETCH(double, gradient_norm);

        const std::optional<FrameEnergy> read = frame_energy(comment);

        QCOMPARE(read.has_value(), has_energy);
        // Without an energy the optional is empty and must not be dereferenced; the zeros in those
        // rows only fill the columns.
        if (has_energy) {
            // QCOMPARE allows doubles a relative difference of about 1e-12. That still tells
            // -11.394338548836 in the log from -11.394338548851 in xtbopt.xyz, which are about
            // 1.3e-12 apart.
            QCOMPARE(read->energy, energy);
            // A missing norm becomes 0 and fails here, as the rows with an energy expect norms
            // above zero.
            QCOMPARE(read->gradient_norm.value_or(0), gradient_norm);
        }
    }
};

// The moc output included below is needed because a class with Q_OBJECT is defined in a .cpp file,
// and it has to come after that class.
VELQUIN_TEST(TestXyz)
#include "test_xyz.moc"
