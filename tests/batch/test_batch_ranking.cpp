/*
 * Checks how the molecules of a batch are compared by total energy and how their structures are
 * gathered into one XYZ text. Entries are built in memory by ranked_entry, so no xtb runs. The
 * first test passes them through lowest_done_energy, energy_above and by_energy; the second gives
 * them folders holding fixture files and reads the text from batch_structures_xyz back with
 * read_xyz.
 */
#include "batch/batch_ranking.h"
#include "batch/batch_structures.h"
#include "chem/xyz.h"
#include "support/files.h"
#include "support/recorded.h"
#include "support/registered_test.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

BatchEntry ranked_entry(const QString &name, BatchEntry::State state, std::optional<double> energy,
    const QString &folder = {})
{
    BatchEntry entry;
    entry.molecule.name = name;
    entry.molecule.folder = folder;
    entry.molecule.xyz_file = folder + u"/input.xyz"_s;
    entry.state = state;
    entry.result.total_energy = energy;
    return entry;
}

} // namespace

class TestBatchRanking : public QObject
{
    Q_OBJECT

private slots:
    // ΔE against the lowest molecule done, in kcal/mol: 1 mEh is 0.6275 kcal/mol.
    void energies_against_the_lowest_done()
    {
        using State = BatchEntry::State;
        const QList<BatchEntry> entries{
            ranked_entry(u"a"_s, State::Done, -1.000),
            ranked_entry(u"b"_s, State::Done, -1.001),
            // Lower, but not a minimum: never the reference.
            ranked_entry(u"c"_s, State::NotConverged, -1.002),
            ranked_entry(u"d"_s, State::Failed, -2.0),
            ranked_entry(u"e"_s, State::Waiting, std::nullopt),
        };
        const std::optional<double> lowest = lowest_done_energy(entries);
        QCOMPARE(*lowest, -1.001);
        // a lies 0.001 Eh above b, the lowest one done: -1.000 + 1.001 = 0.001 Eh, or 0.6275
        // kcal/mol.
        QVERIFY(std::abs(*energy_above(entries[0], lowest) - 0.6275094740631) < 1e-9);
        QCOMPARE(*energy_above(entries[1], lowest), 0.0);
        // c lies below the reference, so its difference is negative and the sum comes to about
        // zero.
        QVERIFY(std::abs(*energy_above(entries[2], lowest) + 0.6275094740631) < 1e-9);
        // A failed entry gets no difference even though it carries an energy.
        QVERIFY(!energy_above(entries[3], lowest));
        QVERIFY(!energy_above(entries[4], lowest));
        // The result holds indexes into entries, lowest energy first: c at -1.002, b at -1.001, a
        // at -1.000. The unconverged entry is ranked, the failed and the waiting ones are left
        // out.
        QCOMPARE(by_energy(entries), (QList<int>{2, 1, 0}));
        QVERIFY(!lowest_done_energy({entries[2], entries[3]}));
    }

    // One XYZ text, lowest first, each frame named with its energy; the optimised structure
    // where the run wrote one, else the input's.
    void structures_in_one_file_lowest_first()
    {
        QTemporaryDir folder;
        using State = BatchEntry::State;
        const QString opt = folder.filePath(u"opt"_s), sp = folder.filePath(u"sp"_s);
        QDir().mkpath(opt);
        QDir().mkpath(sp);
        QVERIFY(QFile::copy(fixtures + u"/ethanol_opt/xtbopt.xyz"_s, opt + u"/xtbopt.xyz"_s));
        QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, sp + u"/input.xyz"_s));
        const QList<BatchEntry> entries{
            ranked_entry(u"water"_s, State::Done, -5.07, sp),
            ranked_entry(u"ethanol\nline"_s, State::Done, -11.39, opt),
            ranked_entry(u"gone"_s, State::Done, -1.0, folder.filePath(u"gone"_s)),
        };
        QStringList problems;
        const XyzRead read = read_xyz(batch_structures_xyz(entries, problems));
        QCOMPARE(read.error, QString());
        QCOMPARE(read.frames.size(), 2);
        QCOMPARE(read.frames[0].comment, u"ethanol line  E = -11.390000 Eh"_s);
        QCOMPARE(read.frames[0].molecule.atoms.size(), 9);
        QCOMPARE(read.frames[1].comment, u"water  E = -5.070000 Eh"_s);
        QCOMPARE(read.frames[1].molecule,
            read_xyz(read_all(fixtures + u"/water.xyz"_s)).frames[0].molecule);
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0].contains(u"gone"_s));
    }
};

VELQUIN_TEST(TestBatchRanking)
#include "test_batch_ranking.moc"
