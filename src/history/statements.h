#pragma once

#include "history/store_error.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <functional>

// Runs statements on one connection and keeps the first failure: after it, nothing more runs.
class Statements
{
public:
    explicit Statements(const QSqlDatabase &db)
        : m_db(db)
    { }

    // Prepares `sql`, binds `values` in order and runs it; the answer's rows are read with next().
    QSqlQuery run(const QString &sql, const QVariantList &values = {});
    // The first column of the answer's first row; null when there is none.
    QVariant single(const QString &sql, const QVariantList &values = {});

    // Moves `query` to its first row; without one, the key it asked for named nothing: NotFound.
    bool first_row(QSqlQuery &query);
    // A change that touched no row found nothing to change: NotFound.
    void expect_rows(const QSqlQuery &change);

    void fail(const StoreError &error);
    bool ok() const { return !m_error; }
    const StoreError &error() const { return m_error; }

private:
    QSqlDatabase m_db;
    StoreError m_error;
};

enum class TransactionKind {
    Read, // sees one state of the store throughout
    // Takes the write lock at the start, so that two programs writing at once queue for it
    // instead of one failing halfway.
    Write,
};

// Runs `body` in one transaction and commits it when `body` kept no failure; otherwise the store
// stays as it was.
StoreError in_transaction(
    const QSqlDatabase &db, TransactionKind kind, const std::function<void(Statements &)> &body);
