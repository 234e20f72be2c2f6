/*
 * Puts HistoryStore to the test against the file beneath it: several writers at once, a writer
 * killed half way, and a file that is newer, damaged, impossible to create or out of room. Tests
 * that need another process start a child through start_store_child, and main doubles as that
 * child: with --child as its first argument it runs run_store_child and no tests. Parent and child
 * share the database path, the child's printed lines and its exit code, so a test reads a line or
 * waits for the exit before it trusts what is in the file. The databases lie in temporary folders
 * made anew by each test, or on a small disk.
 */
#include "history/history_schema.h"
#include "history/history_store.h"
#include "store_child.h"
#include "support/files.h"
#include "support/history_files.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

using namespace Qt::StringLiterals;

// Lets the enum be the type of a test column, as addColumn and QFETCH need in the disk tests.
Q_DECLARE_METATYPE(StoreError::Kind)

namespace {

// Equal arguments give equal records, so a test can build a run a second time and compare it with
// the stored one instead of keeping the first.
RunRecord run_named(const QString &name, RunOutcome outcome = RunOutcome::Completed)
{
    RunRecord run;
    run.request.input_file = u"/runs/"_s + name + u".xyz"_s;
    run.outcome = outcome;
    // Fixed, so that two records of one name stay equal, and valid, since record_start refuses a
    // run that has no start.
    run.started = QDateTime(QDate(2025, 5, 1), QTime(12, 0));
    run.pane_text = u"xtb's lines of "_s + name;
    return run;
}

// Reads the value without looking at the answer's error, so callers pass ids that a store or a
// child has given them.
RunOutcome outcome_of(const HistoryStore &store, qint64 id)
{
    return store.run(id).value.outcome;
}

// The answer of each call that changes the store, changing the run `id`.
QList<StoreError> every_change(HistoryStore &store, QSettings &settings, qint64 id)
{
    // A braced list is evaluated from left to right, and each call is made even if the one before
    // it failed. A new call that changes the store belongs here too, or the read-only and
    // unavailable tests will not cover it.
    return {
        store.record_start(run_named(u"new"_s)).error,
        store.record_end(id, run_named(u"changed"_s)),
        store.record_state(id, RunOutcome::Queued),
        store.mark_interrupted_runs().error,
        store.remove({id}),
        store.add_profile(ClusterProfile{u"p"_s}),
        store.update_profile(u"p"_s, ClusterProfile{u"q"_s}),
        store.remove_profile(u"p"_s),
        store.add_followed_job(FollowedJob{{}, u"1"_s, u"velquin/j"_s, u"/d"_s, {}}),
        store.complete_followed_job(u"velquin/j"_s, u"2"_s),
        store.remove_followed_job(u"velquin/j"_s),
        store.take_over_settings(settings).error,
    };
}

} // namespace

class TestHistoryFile : public QObject
{
    Q_OBJECT

private slots:
    void lies_in_the_users_data_folder()
    {
        QCOMPARE(history_file({u"/opt/velquin/bin"_s, u"/home/me/.local/share/velquin"_s}),
            u"/home/me/.local/share/velquin/history.sqlite"_s);
        // With no data folder the answer is an empty path, not "/history.sqlite" at the root of
        // the file system.
        QCOMPARE(history_file({u"/opt/velquin/bin"_s, QString()}), QString());
    }

    // A run is interrupted only once the program that writes it has gone: never while another
    // window (here, another process and another store of this one) still writes it, and never
    // a cluster job, which runs on without its window.
    void marks_runs_of_killed_programs_interrupted()
    {
        QTemporaryDir folder;
        const QString database = folder.filePath(u"history.sqlite"_s);
        std::unique_ptr<QProcess> child = start_store_child({u"start"_s, database});
        // The child prints the ids of its run and its cluster job, parted by a space. Having the
        // line means that both rows exist before the store below opens.
        const QStringList keys = next_line(*child).split(u' ');
        QCOMPARE(keys.size(), 2);
        const qint64 childs_run = keys[0].toLongLong();
        const qint64 childs_job = keys[1].toLongLong();

        HistoryStore mine(database);
        const qint64 my_run = mine.record_start(run_named(u"mine"_s, RunOutcome::Running)).value;
        // A count of 0 would not be enough: opening a store marks runs as well, so the outcome of
        // the child's run is read too.
        QCOMPARE(mine.mark_interrupted_runs().value, 0);
        QCOMPARE(outcome_of(mine, childs_run), RunOutcome::Running);

        child->kill();
        // The process must be gone before the next call, which could otherwise still find the
        // run's writer alive.
        child->waitForFinished();
        // Three runs are Running at this point, and exactly one qualifies: the child's own run,
        // not its cluster job and not the run of the store that asks.
        QCOMPARE(mine.mark_interrupted_runs().value, 1);
        QCOMPARE(outcome_of(mine, childs_run), RunOutcome::Interrupted);
        QCOMPARE(outcome_of(mine, childs_job), RunOutcome::Running);
        QCOMPARE(outcome_of(mine, my_run), RunOutcome::Running);

        // A second window of this program opens the store while the first still runs xtb.
        HistoryStore second(database);
        QCOMPARE(second.mark_interrupted_runs().value, 0);
        QCOMPARE(outcome_of(second, my_run), RunOutcome::Running);
    }

    // The store that ran it has closed without recording the end: the next store to open
    // finds the run interrupted.
    void marks_runs_of_closed_stores_at_the_next_opening()
    {
        QTemporaryDir folder;
        const QString database = folder.filePath(u"history.sqlite"_s);
        qint64 id = 0;
        {
            // The block destroys the store, and so closes it, before the next one opens on the
            // same file.
            HistoryStore closed(database);
            id = closed.record_start(run_named(u"left"_s, RunOutcome::Running)).value;
        }
        HistoryStore store(database);
        // Nothing calls mark_interrupted_runs here; the opening alone has to change the outcome.
        QCOMPARE(outcome_of(store, id), RunOutcome::Interrupted);
    }

    void keeps_every_row_of_two_programs_writing_at_once()
    {
        QTemporaryDir folder;
        const QString database = folder.filePath(u"history.sqlite"_s);
        constexpr int each = 150;
        // Both children start before either is waited for, so that their writes can overlap.
        std::unique_ptr<QProcess> first
            = start_store_child({u"write"_s, database, u"first"_s, QString::number(each)});
        std::unique_ptr<QProcess> second
            = start_store_child({u"write"_s, database, u"second"_s, QString::number(each)});
        for (QProcess *child : {first.get(), second.get()}) {
            QVERIFY(child->waitForFinished(120000));
            // A child that succeeds prints nothing. The output is compared before the exit code,
            // so that a failing child's words appear in the report.
            QCOMPARE(child->readAllStandardOutput(), QByteArray());
            QCOMPARE(child->exitCode(), 0);
        }
        HistoryStore store(database);
        for (const QString &tag : {u"first-"_s, u"second-"_s}) {
            // The limit is 300 although 150 rows are expected under each tag: rows stored twice
            // would then show in the size instead of being cut off by the page.
            const StoreAnswer<QList<StoredRun>> runs
                = store.list_runs({tag, RunOrder::Started, Qt::AscendingOrder}, 0, 2 * each);
            QCOMPARE(runs.value.size(), each);
            for (const StoredRun &run : runs.value)
                QCOMPARE(run.record.outcome, RunOutcome::Completed);
        }
    }

    // A program killed with a transaction open that had deleted every run and written megabytes
    // into the file: the next store finds every run as it was.
    void keeps_every_row_through_a_kill_mid_write()
    {
        QTemporaryDir folder;
        const QString database = folder.filePath(u"history.sqlite"_s);
        QList<qint64> ids;
        {
            HistoryStore store(database);
            for (int i = 0; i < 20; ++i)
                ids << store.record_start(run_named(u"run "_s + QString::number(i))).value;
        }
        std::unique_ptr<QProcess> child = start_store_child({u"hold"_s, database});
        QCOMPARE(next_line(*child), u"holding"_s);
        // SQLite keeps changes in the -wal file until they are copied into the database. Its size
        // proves that the open transaction had reached the disk; otherwise the kill would only
        // lose memory.
        QVERIFY(QFileInfo(database + u"-wal"_s).size() > 4'000'000);
        child->kill();
        child->waitForFinished();

        HistoryStore store(database);
        QCOMPARE(store.state(), StoreState::Ready);
        QCOMPARE(store.count_runs({}).value, ids.size());
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(store.run(ids[i]).value, run_named(u"run "_s + QString::number(i)));
        // The store must also be writable again, with no lock left over from the killed child.
        QVERIFY(store.record_start(run_named(u"after"_s)).ok());
    }

    // A newer program's file is read and never written.
    void opens_a_newer_file_read_only()
    {
        QTemporaryDir folder;
        const QString database = folder.filePath(u"history.sqlite"_s);
        qint64 id = 0;
        {
            // This store has to be closed before the version is changed and the bytes are read, so
            // that no open connection alters the file afterwards.
            HistoryStore older(database);
            id = older.record_start(run_named(u"kept"_s)).value;
        }
        const int newer = latest_schema_version() + 1;
        outside(database, u"PRAGMA user_version = "_s + QString::number(newer));
        // Taken after the version is raised and compared once the store below is destroyed, so
        // that a write made while closing would show too.
        const QByteArray before = read_all(database);

        {
            HistoryStore store(database);
            QCOMPARE(store.state(), StoreState::ReadOnlyNewer);
            QCOMPARE(store.run(id).value, run_named(u"kept"_s));
            QSettings settings(folder.filePath(u"velquin.ini"_s), QSettings::IniFormat);
            for (const StoreError &refusal : every_change(store, settings, id))
                QCOMPARE(refusal.kind, StoreError::Kind::ReadOnly);
        }
        QCOMPARE(read_all(database), before);
        QCOMPARE(outside(database, u"PRAGMA user_version"_s).toInt(), newer);
    }

    // A file where the store's folder should be: no store, and every call says so.
    void refuses_every_call_without_a_file()
    {
        QTemporaryDir folder;
        // A plain file takes the name that the folder needs, so the folder cannot be created.
        QVERIFY(write_file(folder.filePath(u"velquin"_s), "not a folder"));
        HistoryStore store(folder.filePath(u"velquin/history.sqlite"_s));
        QCOMPARE(store.state(), StoreState::Unavailable);
        QCOMPARE(store.open_error().kind, StoreError::Kind::Unavailable);
        QSettings settings(folder.filePath(u"velquin.ini"_s), QSettings::IniFormat);
        // No run has the id 1, yet the answer has to be Unavailable and not NotFound.
        QList<StoreError> answers = every_change(store, settings, 1);
        answers << store.count_runs({}).error << store.list_runs({}, 0, 10).error
                << store.run(1).error << store.pane_text(1).error << store.structures(1).error
                << store.profiles().error << store.followed_jobs().error;
        for (const StoreError &answer : answers)
            QCOMPARE(answer.kind, StoreError::Kind::Unavailable);
        // There is no answer to compare; the call only has to return without a database behind it.
        store.check_for_changes();
    }

    void sets_a_damaged_file_aside_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QByteArray noise(5000, Qt::Uninitialized);
        // The array starts uninitialised, so every byte is set here, each to a value from 0 to
        // 255.
        for (char &byte : noise)
            byte = char(QRandomGenerator::global()->bounded(256));
        QTest::newRow("random bytes") << noise;
        QTest::newRow("a text file in its place") << QByteArray("runs: water, ethanol\n");
        QByteArray header_only("SQLite format 3");
        // The text has 15 characters, the zero byte makes 16 and the 84 bytes of 0xff fill the 100
        // of an SQLite header. The file thus begins like a database but has nonsense in every
        // later field. The zero is appended by itself because a C string would end at it.
        header_only.append('\0').append(QByteArray(84, '\xff'));
        QTest::newRow("a broken header") << header_only;
    }

    void sets_a_damaged_file_aside()
    {
        QFETCH(QByteArray, damaged);
        QTemporaryDir folder;
        const QString database = folder.filePath(u"history.sqlite"_s);
        QVERIFY(write_file(database, damaged));

        HistoryStore store(database);
        QCOMPARE(store.state(), StoreState::RecreatedAfterDamage);
        QCOMPARE(store.open_error().kind, StoreError::Kind::Damaged);
        QCOMPARE(QFileInfo(store.damaged_copy()).dir(), QDir(folder.path()));
        QVERIFY(
            QFileInfo(store.damaged_copy()).fileName().startsWith(u"history.sqlite.damaged-"_s));
        // The copy must hold the very bytes that were found, so that setting a file aside loses
        // nothing.
        QCOMPARE(read_all(store.damaged_copy()), damaged);
        const qint64 id = store.record_start(run_named(u"new"_s)).value;
        QCOMPARE(store.run(id).value, run_named(u"new"_s));
    }

    void says_the_disk_is_full_and_keeps_earlier_rows_data()
    {
        QTest::addColumn<bool>("small_disk"); // else a limit on the size of the child's files
        QTest::addColumn<StoreError::Kind>("kind");
        QTest::addColumn<int>("system_error");
#ifdef Q_OS_UNIX
        // Writing past a process's file size limit gives EFBIG, whereas a file system without room
        // gives ENOSPC; the store is expected to tell the two apart by kind.
        QTest::newRow("file size limit") << false << StoreError::Kind::WriteFailed << EFBIG;
#endif
#ifdef Q_OS_LINUX
        QTest::newRow("full file system") << true << StoreError::Kind::DiskFull << ENOSPC;
#endif
    }

    void says_the_disk_is_full_and_keeps_earlier_rows()
    {
        QFETCH(bool, small_disk);
        QFETCH(StoreError::Kind, kind);
        QFETCH(int, system_error);
        QTemporaryDir folder;
        const SmallDisk disk(u"1m"_s);
        // An empty path means that the small disk could not be made, which matters only to the row
        // that uses it.
        if (small_disk && disk.path().isEmpty())
            QSKIP("a small file system needs root");
        const QString database = (small_disk ? disk.path() : folder.path()) + u"/history.sqlite"_s;

        std::unique_ptr<QProcess> child
            = start_store_child({u"fill"_s, database, small_disk ? u"no limit"_s : u"limit"_s});
        // The line holds the kind, the system error and its message, which has spaces of its own.
        // On Linux EFBIG reads "27 File too large" after the kind: index 1 is 27, and mid(2) joins
        // the message again.
        const QStringList said = next_line(*child).split(u' ');
        QVERIFY(child->waitForFinished());
        QCOMPARE(child->exitCode(), 0);
        QCOMPARE(said.value(0).toInt(), int(kind));
        QCOMPARE(said.value(1).toInt(), system_error);
        QCOMPARE(said.mid(2).join(u' '),
            QString::fromStdString(std::generic_category().message(system_error)));

        HistoryStore store(database);
        const StoreAnswer<QList<StoredRun>> runs = store.list_runs({}, 0, 10);
        // The child's earlier run is the one row left; the write that failed must leave no part of
        // itself.
        QCOMPARE(runs.value.size(), 1);
        QCOMPARE(store.pane_text(runs.value[0].id).value, u"xtb's lines of kept"_s);
    }

    // Each store hears of the other's changes, by its own look or by the look it takes every
    // second.
    void tells_of_changes_by_other_windows()
    {
        QTemporaryDir folder;
        const QString database = folder.filePath(u"history.sqlite"_s);
        HistoryStore first(database);
        HistoryStore second(database);
        QSignalSpy first_changed(&first, &HistoryStore::changed);
        QSignalSpy second_changed(&second, &HistoryStore::changed);

        QVERIFY(first.record_start(run_named(u"a"_s)).ok());
        QCOMPARE(first_changed.size(), 1);
        // The store has already told of its own change, so its own look must not report it a
        // second time.
        first.check_for_changes();
        QCOMPARE(first_changed.size(), 1);
        second.check_for_changes();
        QCOMPARE(second_changed.size(), 1);
        second.check_for_changes();
        QCOMPARE(second_changed.size(), 1);

        // A StoreError counts as true when it holds an error, hence the negation.
        QVERIFY(!first.add_profile(ClusterProfile{u"p"_s}));
        // wait() runs the event loop, which the store's timed look needs. No check_for_changes is
        // called on this store, so the signal has to come from that look.
        QVERIFY(second_changed.wait());
        QCOMPARE(second.profiles().value.size(), 1);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Decided before QTest sees the arguments, as it does not know --child. The mid(2) drops the
    // program name and the flag: "--child hold file" leaves "hold" and "file".
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return run_store_child(application.arguments().mid(2));
    TestHistoryFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_history_file.moc"
