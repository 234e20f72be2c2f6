// A batch on a cluster profile: one job array on the real test cluster, each molecule's verdict
// and figures read from what came back.
#include "batch/batch_places.h"
#include "batch/cluster_batch_run.h"
#include "chem/xyz.h"
#include "cluster/cluster_run_fixture.h"
#include "history/history_cluster_stores.h"
#include "support/registered_test.h"

namespace {

// A molecule of the batch in its own folder of `folder`, its XYZ holding `xyz`.
BatchMolecule cluster_batch_molecule(
    const QString &folder, int number, const QString &name, const QByteArray &xyz)
{
    const QString own = QDir(folder).filePath(QString::number(number) + u'_' + name);
    QDir().mkpath(own);
    write_file(own + u'/' + name + u".xyz"_s, xyz);
    return {number, name, own, own + u'/' + name + u".xyz"_s, {}};
}

} // namespace

class TestClusterBatch : public ClusterRunFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { enter_cluster(); }

    // Done, crashed and refused molecules side by side, through the places a window uses.
    void each_molecule_of_the_array_ends_its_own_way()
    {
        const QByteArray water = read_all(fixtures + u"/water.xyz"_s);
        QList<BatchMolecule> molecules{
            cluster_batch_molecule(m_work.path(), 1, u"water"_s, water),
            cluster_batch_molecule(m_work.path(), 2, u"FrH"_s, "2\nFrH\nFr 0 0 0\nH 0 0 2.3\n"),
            cluster_batch_molecule(m_work.path(), 3, u"two"_s, water + water),
        };
        HistoryProfileStore profiles(m_history);
        QVERIFY(profiles.put({}, ssh_profile()));
        const BatchPlaces places(profiles, LoginRetries::standard_pauses());
        RunRequest settings;
        settings.place = ssh_profile().name;
        std::unique_ptr<BatchRun> run(places.make(settings, batch_entries(molecules), 2, nullptr));
        QVERIFY(run);
        QSignalSpy ended(run.get(), &BatchRun::ended);
        QSignalSpy finished(run.get(), &BatchRun::molecule_finished);
        run->start();
        QVERIFY(ended.wait(run_timeout_ms));

        using State = BatchEntry::State;
        const QList<BatchEntry> &entries = run->entries();
        QCOMPARE(entries[0].state, State::Done);
        QCOMPARE(entries[1].state, State::Failed);
        QCOMPARE(entries[2].state, State::Refused);
        QCOMPARE(finished.size(), 2);
        // The energy is what xtb wrote above the structure it sent back.
        const XyzRead back = read_xyz(read_all(molecules[0].folder + u"/xtbopt.xyz"_s));
        QVERIFY(!back.frames.isEmpty());
        QVERIFY(
            std::abs(*entries[0].result.total_energy - frame_energy(back.frames[0].comment)->energy)
            < 1e-9);
        RunRequest gone;
        gone.place = u"no such profile"_s;
        QVERIFY(!places.make(gone, {}, 1, nullptr));
    }
};

VELQUIN_TEST(TestClusterBatch)
#include "test_cluster_batch.moc"
