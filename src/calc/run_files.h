#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// xtb writes its results under fixed names, so a folder may still hold an earlier run's files.
// Taken before a run, this tells afterwards which of the named files the run itself wrote.
class RunFiles
{
public:
    RunFiles() = default;
    RunFiles(const QString &folder, const QStringList &names);

    const QString &folder() const { return m_folder; }

    // True when `name` exists now and did not exist, or has changed, since the snapshot.
    bool written(const QString &name) const;

    struct File
    {
        QString name;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const File &) const = default;
    };
    // The named files that the run wrote, as they are now.
    QList<File> written_files() const;

private:
    struct Stamp
    {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stamp(const QString &name) const;

    QString m_folder;
    QHash<QString, Stamp> m_before;
};
