#pragma once

#include "history/store_error.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <deque>
#include <functional>
#include <unordered_map>

// Statements of one connection kept prepared by their text: SQLite parses each text once, where
// parsing a run's forty columns cost as much as writing them.
using PreparedStatements = std::unordered_map<QString, QSqlQuery>;

// Runs statements on one connection and keeps the first failure: after it, nothing more runs.
class Statements
{
public:
    // With `prepared`, statements are taken from it and kept in it.
    explicit Statements(const QSqlDatabase &db, PreparedStatements *prepared = nullptr)
        : m_db(db)
        , m_prepared(prepared)
    { }
    ~Statements();
    // Resets the statements it ran, so that none holds the file's snapshot open; their answers
    // can no longer be read.
    void finish();
    Statements(const Statements &) = delete;
    Statements &operator=(const Statements &) = delete;

    // Prepares `sql`, binds `values` in order and runs it; the answer's rows are read with next()
    // while this object lives.
    QSqlQuery &run(const QString &sql, const QVariantList &values = {});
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
    // The statement `sql`, prepared now or before; `ok` is false when it cannot be prepared.
    QSqlQuery &prepared(const QString &sql, bool &ok);

    QSqlDatabase m_db;
    PreparedStatements *m_prepared;
    QList<QSqlQuery *> m_ran;
    std::deque<QSqlQuery> m_own; // the statements that are not kept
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
StoreError in_transaction(const QSqlDatabase &db, TransactionKind kind,
    const std::function<void(Statements &)> &body, PreparedStatements *prepared = nullptr);
