#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Programs written for one test and put first on the search path, for what the real ones cannot
// show. The previous search path comes back when this goes.
class FakePrograms
{
public:
    // `keep_path` false leaves only the fake programs on the search path.
    explicit FakePrograms(bool keep_path = true)
        : m_saved(qgetenv("PATH"))
    {
        const QByteArray own = QDir::toNativeSeparators(m_dir.path()).toLocal8Bit();
        qputenv("PATH", keep_path ? own + QDir::listSeparator().toLatin1() + m_saved : own);
    }
    ~FakePrograms() { qputenv("PATH", m_saved); }

    void add(const QString &name, const QByteArray &script)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n" + script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};
