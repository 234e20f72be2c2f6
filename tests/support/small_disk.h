#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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
