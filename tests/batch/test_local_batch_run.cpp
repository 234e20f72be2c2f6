#include "batch/local_batch_run.h"
#include "chem/xyz.h"
#include "support/files.h"
#include "support/metatypes.h"
#include "support/recorded.h"
#include "support/registered_test.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A molecule of the batch in its own folder of `folder`, its XYZ file holding `xyz`.
BatchMolecule batch_molecule(const QString &folder, int number, const QString &name,
    const QByteArray &xyz, const QString &refusal = {})
{
    BatchMolecule molecule{
        number, name, QDir(folder).filePath(QString::number(number) + u'_' + name), {}, refusal};
    QDir().mkpath(molecule.folder);
    molecule.xyz_file = molecule.folder + u'/' + name + u".xyz"_s;
    write_file(molecule.xyz_file, xyz);
    return molecule;
}

const QByteArray batch_water = read_all(fixtures + u"/water.xyz"_s);
// Francium is past the elements GFN2 knows: xtb 6.5.1 crashes on it.
const QByteArray francium_hydride = "2\nFrH\nFr 0 0 0\nH 0 0 2.3\n";
// Two molecules in one file: the checks before a run refuse it.
const QByteArray two_frames = batch_water + batch_water;

// xtb's total energy as it wrote it above the optimised structure.
double written_energy(const QString &folder)
{
    const XyzRead read = read_xyz(read_all(folder + u"/xtbopt.xyz"_s));
    return read.frames.isEmpty()
        ? 0
        : frame_energy(read.frames[0].comment).value_or(FrameEnergy{}).energy;
}

} // namespace

class TestLocalBatchRun : public QObject
{
    Q_OBJECT

private slots:
    // Every molecule ends its own way, none stops another, at most two run at once, and each
    // finished one keeps what xtb printed.
    void each_molecule_ends_its_own_way()
    {
        QTemporaryDir folder;
        const QList<BatchMolecule> molecules{
            batch_molecule(folder.path(), 1, u"water"_s, batch_water),
            batch_molecule(folder.path(), 2, u"francium hydride"_s, francium_hydride),
            batch_molecule(folder.path(), 3, u"two"_s, two_frames),
            batch_molecule(folder.path(), 4, u"bad smiles"_s, {}, u"obabel 无法生成"_s),
            batch_molecule(folder.path(), 5, u"water again"_s, batch_water),
        };
        LocalBatchRun run({}, batch_entries(molecules), 2);
        QSignalSpy ended(&run, &LocalBatchRun::ended);
        QSignalSpy finished(&run, &LocalBatchRun::molecule_finished);
        int most_running = 0;
        connect(&run, &LocalBatchRun::entry_changed, this, [&] {
            const auto running = std::count_if(run.entries().cbegin(), run.entries().cend(),
                [](const BatchEntry &e) { return e.state == BatchEntry::State::Running; });
            most_running = std::max(most_running, int(running));
        });
        run.start();
        QVERIFY(ended.wait(120000));

        using State = BatchEntry::State;
        const QList<BatchEntry> &entries = run.entries();
        QCOMPARE(entries[0].state, State::Done);
        QCOMPARE(entries[1].state, State::Failed);
        QCOMPARE(entries[2].state, State::Refused);
        QCOMPARE(entries[2].refusal->kind, SessionNote::Kind::StructureRefused);
        QCOMPARE(entries[3].state, State::Refused);
        QVERIFY(!entries[3].refusal);
        QCOMPARE(entries[4].state, State::Done);
        QCOMPARE(most_running, 2);
        QCOMPARE(finished.size(), 3); // the refused never started xtb
        QCOMPARE(entries[0].formula, u"H2O"_s);
        // xtb writes the energy above the structure with as many digits as in its output.
        QVERIFY(
            std::abs(*entries[0].result.total_energy - written_energy(molecules[0].folder)) < 1e-9);
        QVERIFY(
            std::abs(*entries[4].result.total_energy - written_energy(molecules[4].folder)) < 1e-9);
        QVERIFY(entries[0].wall_ms > 0);
    }

    // A stop ends the running molecules at once and starts no other; a second start runs what
    // had not finished, the stopped ones included.
    void a_stop_midway_then_the_rest()
    {
        QTemporaryDir folder;
        QList<BatchMolecule> molecules;
        for (int number = 1; number <= 4; ++number)
            molecules << batch_molecule(folder.path(), number, u"water"_s, batch_water);
        RunRequest md;
        md.task = u"md"_s;
        md.md_text = u"$md\ntime= 1000\nstep= 1\ntemp= 300\nshake= 0\n$end\n"_s;
        LocalBatchRun run(md, batch_entries(molecules), 2);
        QSignalSpy ended(&run, &LocalBatchRun::ended);
        run.start();
        QVERIFY(run.running());
        run.stop();
        QVERIFY(ended.wait());
        QVERIFY(!run.running());
        using State = BatchEntry::State;
        QCOMPARE(run.entries()[0].state, State::Stopped);
        QCOMPARE(run.entries()[1].state, State::Stopped);
        QCOMPARE(run.entries()[2].state, State::Waiting);
        QCOMPARE(run.entries()[3].state, State::Waiting);

        RunRequest opt;
        LocalBatchRun again(opt, run.entries(), 2);
        QSignalSpy again_ended(&again, &LocalBatchRun::ended);
        again.start();
        QVERIFY(again_ended.wait(120000));
        for (const BatchEntry &entry : again.entries())
            QCOMPARE(entry.state, State::Done);
    }
};

VELQUIN_TEST(TestLocalBatchRun)
#include "test_local_batch_run.moc"
