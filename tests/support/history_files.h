#pragma once

#include "support/small_disk.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

// What the history's tests do to its file from outside the program.

// A statement on the file outside the store, as another program would run it.
inline QVariant outside(const QString &database, const QString &statement)
{
    const QString connection_name = QStringLiteral("outside");
    QVariant answer;
    {
        QSqlDatabase connection
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_name);
        connection.setDatabaseName(database);
        QSqlQuery query(connection);
        if (connection.open() && query.exec(statement) && query.next())
            answer = query.value(0);
    }
    QSqlDatabase::removeDatabase(connection_name);
    return answer;
}
