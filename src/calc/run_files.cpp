/*
 * Records whether each named file exists, its size and its modification time, then compares that
 * record with the disk at every query. A file deleted since the snapshot does not count as
 * written.
 */
#include "calc/run_files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

RunFiles::RunFiles(const QString &folder, const QStringList &names)
    : m_folder(folder)
{
    for (const QString &name : names)
        m_before.insert(name, stamp(name));
}

bool RunFiles::written(const QString &name) const
{
    const Stamp now = stamp(name);
    // A name outside the snapshot yields a default stamp, so it counts as written whenever it
    // exists.
    return now.exists && now != m_before.value(name);
}

QList<RunFiles::File> RunFiles::written_files() const
{
    QList<File> files;
    for (auto name = m_before.keyBegin(); name != m_before.keyEnd(); ++name) {
        const Stamp now = stamp(*name);
        if (now.exists && now != m_before.value(*name))
            files.append({*name, now.size, now.modified});
    }
    // QHash has no fixed key order; sorting gives the same files the same list.
    std::sort(
        files.begin(), files.end(), [](const File &a, const File &b) { return a.name < b.name; });
    return files;
}

RunFiles::Stamp RunFiles::stamp(const QString &name) const
{
    const QFileInfo file(QDir(m_folder).filePath(name));
    if (!file.exists())
        return {};
    return {true, file.size(), file.lastModified()};
}
