#include "calc/run_files.h"

#include <QDir>
#include <QFileInfo>

RunFiles::RunFiles(const QString &folder, const QStringList &names)
    : m_folder(folder)
{
    for (const QString &name : names)
        m_before.insert(name, stamp(name));
}

bool RunFiles::written(const QString &name) const
{
    const Stamp now = stamp(name);
    return now.exists && now != m_before.value(name);
}

RunFiles::Stamp RunFiles::stamp(const QString &name) const
{
    const QFileInfo file(QDir(m_folder).filePath(name));
    if (!file.exists())
        return {};
    return {true, file.size(), file.lastModified()};
}
