#include "history/history_store.h"

#include "history/history_schema.h"
#include "history/statements.h"
#include "history/writer_mark.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>
#include <QUuid>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

const QString driver = u"QSQLITE"_s;
// Long enough for another window's largest write; a change never waits on a person.
const QString wait_for_others = u"QSQLITE_BUSY_TIMEOUT=10000"_s;
constexpr int poll_ms = 1000;
constexpr int open_attempts = 10;

// Moves a damaged file aside, with the journal files that belong to it (a journal left behind
// would be read into the new file). Gives the new name, empty when the file could not be moved.
QString set_aside(const QString &path)
{
    const QString stem
        = path + u".damaged-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + u'-' + QString::number(n);
    if (!QFile::rename(path, aside))
        return {};
    for (const QString &journal : {u"-wal"_s, u"-shm"_s}) {
        if (QFileInfo::exists(path + journal) && !QFile::rename(path + journal, aside + journal))
            QFile::remove(path + journal);
    }
    return aside;
}

} // namespace

QString history_file(const ProgramFolders &folders)
{
    if (folders.user_data_dir.isEmpty())
        return {};
    return QDir(folders.user_data_dir).absoluteFilePath(u"history.sqlite"_s);
}

struct HistoryStore::Opening
{
    StoreError error;
    bool newer = false; // the file's tables are a newer program's
};

HistoryStore::HistoryStore(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath())
    , m_connection(u"history-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    open();
    if (m_state == StoreState::Unavailable)
        return;
    if (writable()) {
        m_mark = std::make_unique<WriterMark>(m_path);
        mark_interrupted_runs();
    }
    m_data_version = data_version();
    connect(&m_poll, &QTimer::timeout, this, &HistoryStore::check_for_changes);
    m_poll.start(poll_ms);
}

HistoryStore::~HistoryStore()
{
    close_connection();
}

void HistoryStore::open()
{
    // An empty name would have SQLite open a temporary file that nobody ever sees again.
    if (m_path.isEmpty()) {
        m_state = StoreState::Unavailable;
        m_open_error = store_error(StoreError::Kind::Unavailable, u"no folder for user data"_s);
        return;
    }
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        m_state = StoreState::Unavailable;
        m_open_error = store_error(StoreError::Kind::Unavailable, u"no Qt SQL driver "_s + driver);
        return;
    }
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        m_state = StoreState::Unavailable;
        m_open_error = store_error(StoreError::Kind::Unavailable, QFileInfo(m_path).absolutePath());
        return;
    }
    Opening opening = open_file(false);
    // Two programs that create or upgrade the file at the same moment can each hold the read
    // lock the other needs: SQLite then answers "locked" at once instead of waiting. The one
    // that lost tries again once the other is through.
    for (int attempt = 1; opening.error.kind == StoreError::Kind::Busy && attempt <= open_attempts;
         ++attempt) {
        close_connection();
        QThread::msleep(attempt * 20);
        opening = open_file(false);
    }
    if (opening.error.kind == StoreError::Kind::Damaged) {
        m_open_error = opening.error;
        close_connection();
        m_damaged_copy = set_aside(m_path);
        if (m_damaged_copy.isEmpty()) {
            m_state = StoreState::Unavailable;
            return;
        }
        opening = open_file(false);
        m_state = StoreState::RecreatedAfterDamage;
    }
    if (opening.newer) {
        close_connection();
        opening = open_file(true);
        m_state = StoreState::ReadOnlyNewer;
    }
    if (opening.error) {
        m_state = StoreState::Unavailable;
        m_open_error = opening.error;
    }
}

HistoryStore::Opening HistoryStore::open_file(bool read_only)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connection);
    db.setDatabaseName(m_path);
    db.setConnectOptions(wait_for_others + (read_only ? u";QSQLITE_OPEN_READONLY"_s : QString()));
    errno = 0;
    if (!db.open())
        return {store_error(db.lastError(), errno)};
    Statements sql(db);
    const int version = sql.single(u"PRAGMA user_version"_s).toInt();
    // Reading the tables' definitions finds a file that is no database, or a broken one.
    sql.single(u"SELECT count(*) FROM sqlite_master"_s);
    if (!sql.ok())
        return {sql.error()};
    if (version > latest_schema_version())
        return {{}, true};
    if (read_only)
        return {};
    // Several programs may write at once; a commit is safe from a crash without waiting for the
    // disk each time.
    sql.single(u"PRAGMA journal_mode = WAL"_s);
    sql.single(u"PRAGMA synchronous = NORMAL"_s);
    sql.single(u"PRAGMA foreign_keys = ON"_s);
    if (!sql.ok())
        return {sql.error()};
    return {migrate(db, version)};
}

void HistoryStore::close_connection()
{
    m_prepared.clear();
    database().close();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase HistoryStore::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

bool HistoryStore::writable() const
{
    return m_state == StoreState::Ready || m_state == StoreState::RecreatedAfterDamage;
}

StoreError HistoryStore::refusal() const
{
    if (m_state == StoreState::ReadOnlyNewer)
        return store_error(StoreError::Kind::ReadOnly);
    StoreError error = m_open_error;
    error.kind = StoreError::Kind::Unavailable;
    return error;
}

StoreError HistoryStore::read(const std::function<void(Statements &)> &body) const
{
    if (m_state == StoreState::Unavailable)
        return refusal();
    return in_transaction(database(), TransactionKind::Read, body, &m_prepared);
}

StoreError HistoryStore::write(const std::function<void(Statements &)> &body)
{
    if (!writable())
        return refusal();
    const StoreError error = in_transaction(database(), TransactionKind::Write, body, &m_prepared);
    if (!error)
        emit changed();
    return error;
}

qint64 HistoryStore::data_version() const
{
    return Statements(database()).single(u"PRAGMA data_version"_s).toLongLong();
}

void HistoryStore::check_for_changes()
{
    if (m_state == StoreState::Unavailable)
        return;
    const qint64 version = data_version();
    if (version == m_data_version)
        return;
    m_data_version = version;
    emit changed();
}
