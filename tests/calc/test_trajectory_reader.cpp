/*
 * Feeds recorded trajectories to TrajectoryReader in pieces and checks the frames it returns. feed
 * hands back the frames completed by the new bytes, so the tests gather its return values instead
 * of asking the reader at the end. The reader keeps partial input between calls, which is why one
 * reader must see the bytes of one file in order. The last test checks only the arithmetic that
 * turns a frame index into simulated time.
 */
#include "calc/trajectory_reader.h"
#include "calc/xtb_output.h"
#include "xtb_output_text.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace xtb_output_text;

namespace {

// Turns a frame into one line of text, so a mismatch shows index, energy, gradient norm and atoms
// together and the expected values can be written as plain strings.
QString describe_frame(const TrajectoryFrame &frame)
{
    QString text = u"frame %1 energy %2 gnorm %3:"_s.arg(frame.index)
                       .arg(number(frame.energy), number(frame.gradient_norm));
    for (const FrameAtom &atom : frame.atoms)
        text += u" %1 %2 %3 %4"_s.arg(atom.element, number(atom.x), number(atom.y), number(atom.z));
    return text;
}

} // namespace

class TestTrajectoryReader : public QObject
{
    Q_OBJECT

private slots:
    void reads_frames_as_the_file_grows_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<qsizetype>("piece"); // bytes per read; 0: the whole file at once
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");

        const QString water_first = u"frame 0 energy -5.070369819159 gnorm 0.00732808287: "
                                    u"O 0 0 0.117 H 0 0.757 -0.469 H 0 -0.757 -0.469"_s;
        const QString water_last = u"frame 41 energy -5.061812739384 gnorm 0.052271323531: "
                                   u"O -0.00992458706133 -0.0226097728267 0.14071517365972 "
                                   u"H -0.06323585087363 0.68195770899966 -0.50518547000992 "
                                   u"H -0.06323575740314 -0.64691078799398 -0.5830605031678"_s;
        // Reads of one byte cut through numbers, line ends and frame borders alike; the same 42
        // frames must come out whatever the piece size.
        for (const qsizetype piece : {qsizetype(0), qsizetype(1), qsizetype(7), qsizetype(4096)}) {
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

    void reads_frames_as_the_file_grows()
    {
        QFETCH(QString, fixture);
        QFETCH(qsizetype, piece);
        QFETCH(int, frames);
        QFETCH(QString, first);
        QFETCH(QString, last);

        const QByteArray bytes = fixture_bytes(fixture);
        // A step of 0 would keep the loop below from advancing, so 0 is replaced by the full size,
        // which gives a single pass.
        const qsizetype step = piece == 0 ? bytes.size() : piece;
        TrajectoryReader reader;
        QList<TrajectoryFrame> read;
        for (qsizetype at = 0; at < bytes.size(); at += step)
            read << reader.feed(
                QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));

        QCOMPARE(read.size(), frames);
        // Indexes must run on from 0 across calls to feed, without a gap or a restart.
        for (int i = 0; i < read.size(); ++i)
            QCOMPARE(read[i].index, i);
        QCOMPARE(describe_frame(read.first()), first);
        QCOMPARE(describe_frame(read.last()), last);
    }

    void a_frame_being_written_waits_for_its_last_atom()
    {
        const QByteArray bytes = fixture_bytes(u"md_water.trj"_s);
        // The first frame and the count, comment and first atom of the second.
        const qsizetype cut = bytes.indexOf("\nH", bytes.indexOf(" energy:", 100)) + 1;
        // The search starts at byte 100 to get past the first frame's comment line. From the
        // second comment it finds the first H line, and the + 1 keeps the line feed before it, so
        // the oxygen line arrives whole.
        TrajectoryReader reader;
        QCOMPARE(reader.feed(QByteArrayView(bytes).first(cut)).size(), 1);
        const QList<TrajectoryFrame> rest = reader.feed(QByteArrayView(bytes).sliced(cut));
        // 42 frames less the one already returned; the frame cut in two comes first, with index 1
        // and its three atoms.
        QCOMPARE(rest.size(), 41);
        QCOMPARE(rest.first().index, 1);
        QCOMPARE(rest.first().atoms.size(), 3);
    }

    void frame_time_follows_the_md_setup()
    {
        // md_water: a frame every 12 steps of 4 fs.
        const MdSetup setup{2.00, 4.00, 298.15, 500, 12};
        QCOMPARE(setup.frame_ps(0), 0.0);
        // 12 steps of 4 fs make 48 fs, or 0.048 ps a frame, so frame 41 lies at 1.968 ps.
        QCOMPARE(setup.frame_ps(41), 41 * 0.048);
    }
};

QTEST_GUILESS_MAIN(TestTrajectoryReader)
#include "test_trajectory_reader.moc"
