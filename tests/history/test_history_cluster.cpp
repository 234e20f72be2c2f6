/*
 * Checks how the history database keeps cluster profiles and followed jobs when several stores
 * have it open, and how it takes them over from the older settings file. The database tests change
 * entries through one HistoryStore and mostly read them through another, so that a store relying
 * on what it read earlier would fail. A change gives a StoreError that is true on failure, hence
 * the many negated checks; reads and new runs give a StoreAnswer with ok() and a value. Profiles
 * are told apart by name and jobs by their folder.
 */
#include "history/history_store.h"
#include "history/profile_text.h"
#include "support/full_profile.h"
#include "support/registered_test.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Apart from the name all settings are equal, so a test can compare a stored profile with one
// freshly made here.
ClusterProfile profile_named(const QString &name)
{
    ClusterProfile profile = full_profile();
    profile.name = name;
    return profile;
}

// An empty `job_id` stands for a job that sbatch has not answered for yet. The Chinese folder name
// makes each comparison check that such text survives storage.
FollowedJob job_in(const QString &job_folder, const QString &job_id = {})
{
    return {full_profile(), job_id, job_folder, u"/data/水"_s, {u"water.xyz"_s, u"md.inp"_s}};
}

// Keeps the store's order, so comparing the names checks the order too.
QStringList names_of(const QList<ClusterProfile> &profiles)
{
    QStringList names;
    for (const ClusterProfile &profile : profiles)
        names << profile.name;
    return names;
}

// Leaves out the run ids, which tests that care about them read from the StoredJob itself.
QList<FollowedJob> jobs_of(const HistoryStore &store)
{
    QList<FollowedJob> jobs;
    for (const StoredJob &stored : store.followed_jobs().value)
        jobs << stored.job;
    return jobs;
}

} // namespace

class TestHistoryCluster : public QObject
{
    Q_OBJECT

private slots:
    // Two windows, each with the store open since before the other's change: each change is
    // one entry, so neither undoes the other's.
    void keeps_the_profiles_of_two_windows()
    {
        // Declared before the stores, so they are destroyed first and the folder is deleted after
        // them.
        QTemporaryDir folder;
        const QString database = folder.filePath(u"history.sqlite"_s);
        HistoryStore first(database);
        HistoryStore second(database);
        QVERIFY(!first.add_profile(profile_named(u"A"_s)));
        QVERIFY(!second.add_profile(profile_named(u"B"_s)));
        QVERIFY(!first.update_profile(u"A"_s, profile_named(u"A2"_s)));
        QVERIFY(!second.add_profile(profile_named(u"C"_s)));
        // C was made through `second`, so `first` must find it in the database and not in a list
        // of its own.
        QVERIFY(!first.remove_profile(u"C"_s));
        QCOMPARE(names_of(second.profiles().value), (QStringList{u"A2"_s, u"B"_s}));
        QCOMPARE(first.profiles().value,
            (QList<ClusterProfile>{profile_named(u"A2"_s), profile_named(u"B"_s)}));
    }

    void refuses_profile_changes_that_would_lose_one()
    {
        QTemporaryDir folder;
        HistoryStore store(folder.filePath(u"history.sqlite"_s));
        QVERIFY(!store.add_profile(profile_named(u"A"_s)));
        QVERIFY(!store.add_profile(profile_named(u"B"_s)));
        // Despite the variable's name this is still called A. Its other partition would show in
        // the list below if a refused change had been written.
        ClusterProfile renamed = profile_named(u"A"_s);
        renamed.partition = u"long"_s;

        QCOMPARE(store.add_profile(renamed).kind, StoreError::Kind::Exists);
        // Giving B the name A would leave two profiles with one name, or overwrite the first.
        QCOMPARE(store.update_profile(u"B"_s, renamed).kind, StoreError::Kind::Exists);
        // An update does not create a profile that is absent.
        QCOMPARE(store.update_profile(u"gone"_s, profile_named(u"gone"_s)).kind,
            StoreError::Kind::NotFound);
        QCOMPARE(store.remove_profile(u"gone"_s).kind, StoreError::Kind::NotFound);
        QCOMPARE(store.profiles().value,
            (QList<ClusterProfile>{profile_named(u"A"_s), profile_named(u"B"_s)}));
        // The same name with new settings is an update of that profile.
        QVERIFY(!store.update_profile(u"A"_s, renamed));
        QCOMPARE(store.profiles().value.first(), renamed);
    }

    // A profile kept by a program from before job arrays sets no array task limit.
    void reads_a_profile_kept_before_job_arrays()
    {
        // Makes the older text by taking one key out of a current one, so the two differ in
        // nothing else.
        QJsonObject older = QJsonDocument::fromJson(profile_text(full_profile()).toUtf8()).object();
        older.remove(u"array_task_limit"_s);
        ClusterProfile expected = full_profile();
        expected.array_task_limit = 0;
        QCOMPARE(profile_of(QString::fromUtf8(QJsonDocument(older).toJson())), expected);
        // The text with its key in place reads back whole, so the zero above comes from the
        // missing key alone.
        QCOMPARE(profile_of(profile_text(full_profile())), full_profile());
    }

    // A job is followed from before sbatch is asked; its id comes with sbatch's answer.
    void follows_jobs_of_two_windows()
    {
        QTemporaryDir folder;
        const QString database = folder.filePath(u"history.sqlite"_s);
        HistoryStore first(database);
        HistoryStore second(database);
        RunRecord run;
        run.request.cluster_profile = u"课题组 cluster"_s;
        run.outcome = RunOutcome::Submitted;
        run.started = QDateTime::currentDateTime();
        // Recorded before the job, which needs the run's id to point to it.
        const StoreAnswer<qint64> run_id = first.record_start(run);
        QVERIFY(run_id.ok());

        // This job has a run but no id yet; the next has an id but no run. Both must come back as
        // they are.
        QVERIFY(!first.add_followed_job(job_in(u"velquin/velquin-a"_s), run_id.value));
        QVERIFY(!second.add_followed_job(job_in(u"velquin/velquin-b"_s, u"43"_s)));
        // The folder finds the entry, since the id is what is still missing.
        QVERIFY(!first.complete_followed_job(u"velquin/velquin-a"_s, u"42"_s));
        // The folder alone makes it a duplicate: the stored job already has the id 42, while this
        // one has none.
        QCOMPARE(
            second.add_followed_job(job_in(u"velquin/velquin-a"_s)).kind, StoreError::Kind::Exists);
        const QList<StoredJob> jobs = second.followed_jobs().value;
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].job, job_in(u"velquin/velquin-a"_s, u"42"_s));
        QCOMPARE(jobs[0].run_id, run_id.value);
        QCOMPARE(jobs[1].job, job_in(u"velquin/velquin-b"_s, u"43"_s));
        QCOMPARE(jobs[1].run_id, std::nullopt);

        QVERIFY(!second.remove_followed_job(u"velquin/velquin-a"_s));
        QCOMPARE(
            first.remove_followed_job(u"velquin/velquin-a"_s).kind, StoreError::Kind::NotFound);
        // An answer from sbatch that comes after the removal does not bring the job back.
        QCOMPARE(first.complete_followed_job(u"velquin/velquin-a"_s, u"42"_s).kind,
            StoreError::Kind::NotFound);
        QCOMPARE(jobs_of(first), QList<FollowedJob>{job_in(u"velquin/velquin-b"_s, u"43"_s)});
        // Forgetting the run leaves its job followed.
        QVERIFY(!first.add_followed_job(job_in(u"velquin/velquin-c"_s), run_id.value));
        QVERIFY(!first.remove({run_id.value}));
        // Jobs come in the order they were added, so the last is velquin-c, behind velquin-b.
        QCOMPARE(first.followed_jobs().value.last().run_id, std::nullopt);
    }

    // The settings file's entries come over once, for every window and every later start; the
    // file stays as it was, for older versions of the program.
    void takes_over_the_settings_file_once()
    {
        QTemporaryDir folder;
        const QString ini = folder.filePath(u"velquin.ini"_s);
        const QList<FollowedJob> ini_jobs{
            job_in(u"velquin/velquin-x"_s, u"42"_s), job_in(u"/tmp/velquin-y"_s, u"43"_s)};
        {
            // The block matters: QSettings writes its changes out at the latest when it is
            // destroyed, and the bytes read next must be the finished file.
            QSettings settings(ini, QSettings::IniFormat);
            save_cluster_profiles(settings, {profile_named(u"A"_s), profile_named(u"B"_s)});
            for (const FollowedJob &job : ini_jobs)
                add_followed_job(settings, job);
        }
        const QByteArray ini_bytes = [&] {
            QFile file(ini);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        const QString database = folder.filePath(u"history.sqlite"_s);
        HistoryStore first(database);
        HistoryStore second(database);
        // A profile made in the store before the takeover keeps its own settings.
        ClusterProfile own = profile_named(u"B"_s);
        own.partition = u"gpu"_s;
        // Added first, this B has the partition "gpu", while the file's B has the one from
        // full_profile().
        QVERIFY(!first.add_profile(own));

        QSettings settings(ini, QSettings::IniFormat);
        const StoreAnswer<SettingsTakeover> taken = first.take_over_settings(settings);
        QVERIFY(taken.ok());
        QCOMPARE(taken.value.earlier, false);
        // Of the file's A and B only A is new, as the store has its own B; both jobs come over.
        QCOMPARE(taken.value.profiles, 1);
        QCOMPARE(taken.value.jobs, 2);
        // B stands before A because it was added first; the order is not by name.
        QCOMPARE(first.profiles().value, (QList<ClusterProfile>{own, profile_named(u"A"_s)}));
        QCOMPARE(jobs_of(first), ini_jobs);

        // With A removed, a second takeover would be seen by A coming back.
        QVERIFY(!first.remove_profile(u"A"_s));
        // `second` was opened before the takeover, so it can know of it only from the database.
        for (HistoryStore *store : {&first, &second}) {
            const StoreAnswer<SettingsTakeover> again = store->take_over_settings(settings);
            QCOMPARE(again.value.earlier, true);
            QCOMPARE(again.value.profiles, 0);
        }
        // Stands for a later start of the program, with a store opened after it all.
        HistoryStore later(database);
        QCOMPARE(later.take_over_settings(settings).value.earlier, true);
        QCOMPARE(names_of(later.profiles().value), QStringList{u"B"_s});
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compares the file byte for byte, so even rewriting the same entries in another form
        // would fail.
        QCOMPARE(file.readAll(), ini_bytes);
    }
};

VELQUIN_TEST(TestHistoryCluster)
#include "test_history_cluster.moc"
