/*
 * Runs SQL on one connection and keeps the first error. in_transaction begins a transaction, hands
 * the body a Statements, then commits or rolls back by whether that object holds an error. The
 * body can therefore chain calls without checking each one, since run() executes nothing after a
 * failure.
 */
#include "history/statements.h"

#include <QSqlError>
#include <cerrno>

using namespace Qt::StringLiterals;

Statements::~Statements()
{
    finish();
}

void Statements::finish()
{
    for (QSqlQuery *query : std::as_const(m_ran))
        query->finish();
}

QSqlQuery &Statements::prepared(const QString &sql, bool &ok)
{
    // A kept query is handed out again for the same text, so running it anew ends the rows of its
    // earlier answer.
    if (m_prepared) {
        const auto known = m_prepared->find(sql);
        if (known != m_prepared->end()) {
            ok = true;
            return known->second;
        }
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    ok = query.prepare(sql);
    // Neither the map nor the deque moves its elements as it grows, so these references and the
    // pointers in m_ran stay valid. A statement that failed to prepare goes to m_own and is not
    // kept.
    if (ok && m_prepared)
        return m_prepared->emplace(sql, std::move(query)).first->second;
    return m_own.emplace_back(std::move(query));
}

QSqlQuery &Statements::run(const QString &sql, const QVariantList &values)
{
    // This query was never executed, so next() on it gives no row.
    if (m_error)
        return m_own.emplace_back(m_db);
    // errno tells why a file operation failed, where the database's words only say that it did.
    errno = 0;
    bool done = false;
    QSqlQuery &query = prepared(sql, done);
    if (done) {
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values[i]);
        done = query.exec();
    }
    // Read before any further call can change errno.
    const int system_error = errno;
    if (!done)
        m_error = store_error(query.lastError(), system_error);
    if (!m_ran.contains(&query))
        m_ran << &query;
    return query;
}

QVariant Statements::single(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = run(sql, values);
    const QVariant value = ok() && query.next() ? query.value(0) : QVariant();
    query.finish();
    return value;
}

bool Statements::first_row(QSqlQuery &query)
{
    if (ok() && !query.next())
        fail(store_error(StoreError::Kind::NotFound));
    return ok();
}

void Statements::expect_rows(const QSqlQuery &change)
{
    if (ok() && change.numRowsAffected() == 0)
        fail(store_error(StoreError::Kind::NotFound));
}

void Statements::fail(const StoreError &error)
{
    if (!m_error)
        m_error = error;
}

StoreError in_transaction(const QSqlDatabase &db, TransactionKind kind,
    const std::function<void(Statements &)> &body, PreparedStatements *prepared)
{
    Statements sql(db, prepared);
    sql.run(kind == TransactionKind::Write ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s);
    if (!sql.ok())
        return sql.error();
    body(sql);
    // SQLite commits only when no statement of the transaction is still in progress.
    sql.finish();
    if (sql.ok())
        sql.run(u"COMMIT"_s);
    // sql holds an error by now and would skip the rollback, so a fresh Statements runs it.
    if (!sql.ok()) {
        // A failed commit may have ended the transaction already; then this has nothing to undo.
        Statements(db).run(u"ROLLBACK"_s);
    }
    return sql.error();
}
