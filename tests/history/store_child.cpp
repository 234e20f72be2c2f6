#include "store_child.h"

#include "history/history_store.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

namespace {

RunRecord run_named(const QString &name)
{
    RunRecord run;
    run.request.input_file = u"/runs/"_s + name + u".xyz"_s;
    run.request.method = u"gfn2"_s;
    run.formula = u"H2O"_s;
    run.atom_count = 3;
    run.started = QDateTime::currentDateTime();
    run.pane_text = u"xtb's lines of "_s + name;
    return run;
}

void say(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Until the test kills this program.
void wait_for_the_end()
{
    std::getchar();
}

// Starts a run here and a cluster job, says their keys, and waits.
int start(const QString &database)
{
    HistoryStore store(database);
    const StoreAnswer<qint64> here = store.record_start(run_named(u"here"_s));
    RunRecord job = run_named(u"job"_s);
    job.request.cluster_profile = u"cluster"_s;
    const StoreAnswer<qint64> cluster = store.record_start(job);
    if (!here.ok() || !cluster.ok())
        return 1;
    say(QString::number(here.value) + u' ' + QString::number(cluster.value));
    wait_for_the_end();
    return 0;
}

// Records `count` runs from start to end, named after `tag`.
int write(const QString &database, const QString &tag, int count)
{
    HistoryStore store(database);
    for (int i = 0; i < count; ++i) {
        RunRecord run = run_named(tag + u'-' + QString::number(i));
        const StoreAnswer<qint64> id = store.record_start(run);
        run.outcome = RunOutcome::Completed;
        run.ended = QDateTime::currentDateTime();
        const StoreError error = id.ok() ? store.record_end(id.value, run) : id.error;
        if (error) {
            say(u"failed at "_s + QString::number(i) + u": "_s + QString::number(int(error.kind))
                + u' ' + error.detail);
            return 1;
        }
    }
    return 0;
}

// Opens a transaction that deletes every run and writes megabytes more, enough to reach the
// file before any commit, says so, and waits. Its own connection, outside the store, since every
// change of the store ends its transaction before it returns.
int hold(const QString &database)
{
    QSqlDatabase connection = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"hold"_s);
    connection.setDatabaseName(database);
    QSqlQuery query(connection);
    const bool held = connection.open() && query.exec(u"PRAGMA foreign_keys = ON"_s)
        && query.exec(u"BEGIN IMMEDIATE"_s) && query.exec(u"DELETE FROM runs"_s)
        && query.exec(u"CREATE TABLE filler (b BLOB)"_s)
        && query.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                      " WHERE i < 8000) INSERT INTO filler SELECT randomblob(1000) FROM n"_s);
    if (!held)
        return 1;
    say(u"holding"_s);
    wait_for_the_end();
    return 0;
}

// Records a run, then one too large for the room left (with `limit`, a limit on the size of the
// files this program writes), and says how that failed: kind, error number, reason.
int fill(const QString &database, bool limit)
{
    HistoryStore store(database);
    if (!store.record_start(run_named(u"kept"_s)).ok())
        return 1;
#ifdef Q_OS_UNIX
    if (limit) {
        // The system then refuses the write instead of ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        const qint64 largest
            = std::max(QFileInfo(database).size(), QFileInfo(database + u"-wal"_s).size());
        rlimit size{};
        getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = rlim_t(largest + 16384);
        if (setrlimit(RLIMIT_FSIZE, &size) != 0)
            return 1;
    }
#endif
    RunRecord large = run_named(u"large"_s);
    QByteArray noise(3 << 20, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(
        reinterpret_cast<quint32 *>(noise.data()), noise.size() / sizeof(quint32));
    // Random bytes keep their size when compressed.
    large.pane_text = QString::fromLatin1(noise.toBase64());
    const StoreError error = store.record_start(large).error;
    say(QString::number(int(error.kind)) + u' ' + QString::number(error.system_error) + u' '
        + error.system_reason);
    return 0;
}

} // namespace

int run_store_child(const QStringList &arguments)
{
    const QString task = arguments.value(0);
    const QString database = arguments.value(1);
    if (task == u"start"_s)
        return start(database);
    if (task == u"write"_s)
        return write(database, arguments.value(2), arguments.value(3).toInt());
    if (task == u"hold"_s)
        return hold(database);
    if (task == u"fill"_s)
        return fill(database, arguments.value(2) == u"limit"_s);
    return 2;
}
