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

    // Done, crashed and refused molecules side by side, through the places a window uses; the
    // optimised structure exported as the settings ask.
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
        settings.export_format = u"pdb"_s;
        std::unique_ptr<BatchRun> run(
            places.make(settings, batch_entries(molecules), 2, std::nullopt, nullptr));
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
        // Written in the chosen format as a calculation here would be, before the end.
        QVERIFY(read_all(molecules[0].folder + u"/xtbopt.pdb"_s).contains("HETATM"));
        // The energy is what xtb wrote above the structure it sent back.
        const XyzRead back = read_xyz(read_all(molecules[0].folder + u"/xtbopt.xyz"_s));
        QVERIFY(!back.frames.isEmpty());
        QVERIFY(
            std::abs(*entries[0].result.total_energy - frame_energy(back.frames[0].comment)->energy)
            < 1e-9);
        RunRequest gone;
        gone.place = u"no such profile"_s;
        QVERIFY(!places.make(gone, {}, 1, std::nullopt, nullptr));
    }

    // The window closed while the array ran: a later one follows the same array for the
    // molecules not back yet, and submits nothing.
    void a_closed_window_s_array_is_followed_again()
    {
        const QByteArray water = read_all(fixtures + u"/water.xyz"_s);
        QList<BatchMolecule> molecules;
        for (int number = 1; number <= 3; ++number)
            molecules << cluster_batch_molecule(m_work.path(), number, u"water"_s, water);
        ClusterProfile profile = ssh_profile();
        profile.array_task_limit = 1;
        HistoryProfileStore profiles(m_history);
        QVERIFY(profiles.put(profile.name, profile));
        const BatchPlaces places(profiles, LoginRetries::standard_pauses());
        RunRequest settings;
        settings.place = profile.name;
        std::unique_ptr<BatchRun> first(
            places.make(settings, batch_entries(molecules), 1, std::nullopt, nullptr));
        QSignalSpy submitted(first.get(), &BatchRun::array_submitted);
        QSignalSpy first_finished(first.get(), &BatchRun::molecule_finished);
        first->start();
        QVERIFY(first_finished.wait(run_timeout_ms));
        QCOMPARE(submitted.size(), 1);
        const auto array = submitted[0][0].value<BatchArray>();
        QCOMPARE(array.entries, QList<int>({0, 1, 2}));
        QList<BatchEntry> entries = first->entries();
        first.reset();

        std::unique_ptr<BatchRun> again(places.make(settings, entries, 1, array, nullptr));
        QSignalSpy ended(again.get(), &BatchRun::ended);
        QSignalSpy finished(again.get(), &BatchRun::molecule_finished);
        QSignalSpy resubmitted(again.get(), &BatchRun::array_submitted);
        QString notices;
        connect(
            again.get(), &BatchRun::notice, this, [&](const QString &text) { notices += text; });
        again->start();
        QVERIFY(ended.wait(run_timeout_ms));

        QVERIFY2(
            notices.startsWith(u"继续跟踪作业数组 "_s + array.job.array_id), qPrintable(notices));
        QCOMPARE(resubmitted.size(), 0);
        QCOMPARE(finished.size() + first_finished.size(), 3);
        for (const BatchEntry &entry : again->entries())
            QCOMPARE(entry.state, BatchEntry::State::Done);
    }
};

VELQUIN_TEST(TestClusterBatch)
#include "test_cluster_batch.moc"
