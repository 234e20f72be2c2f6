#include "history/statements.h"

#include <QSqlError>
#include <cerrno>

using namespace Qt::StringLiterals;

QSqlQuery Statements::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_db);
    if (m_error)
        return query;
    query.setForwardOnly(true);
    // errno tells why a file operation failed, where the database's words only say that it did.
    errno = 0;
    const bool done = query.prepare(sql) && [&] {
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    }();
    const int system_error = errno;
    if (!done)
        m_error = store_error(query.lastError(), system_error);
    return query;
}

QVariant Statements::single(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(sql, values);
    return ok() && query.next() ? query.value(0) : QVariant();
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

StoreError in_transaction(
    const QSqlDatabase &db, TransactionKind kind, const std::function<void(Statements &)> &body)
{
    Statements sql(db);
    sql.run(kind == TransactionKind::Write ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s);
    if (!sql.ok())
        return sql.error();
    body(sql);
    if (sql.ok())
        sql.run(u"COMMIT"_s);
    if (!sql.ok()) {
        // A failed commit may have ended the transaction already; then this has nothing to undo.
        Statements(db).run(u"ROLLBACK"_s);
    }
    return sql.error();
}
