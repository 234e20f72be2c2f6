#pragma once

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

// A small file system of its own for the test's files, given back when this goes; the folder is
// empty when the system would not make one (not root, or no tmpfs).
class SmallDisk
{
public:
    explicit SmallDisk(const QString &size)
    {
#ifdef Q_OS_LINUX
        if (geteuid() == 0
            && QProcess::execute(QStringLiteral("mount"),
                   {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                       QStringLiteral("size=") + size, QStringLiteral("tmpfs"), m_dir.path()})
                == 0) {
            m_path = m_dir.path();
        }
#else
        Q_UNUSED(size)
#endif
    }
    ~SmallDisk()
    {
        if (!m_path.isEmpty())
            QProcess::execute(QStringLiteral("umount"), {m_path});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    const QString &path() const
    {
        return m_path;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
