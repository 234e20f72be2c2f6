#include "drawing/program_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace {

// Creates the folder and tries a file in it: only a written file tells for sure on every
// system whether the folder takes new files (read-only media, access lists, another user's
// folder).
bool usable_folder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    QTemporaryFile probe(QDir(path).filePath(u"write-test-XXXXXX"_s));
    return probe.open();
}

bool holds_page(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(u"templates"_s)).isDir();
}

} // namespace

void name_application()
{
    QCoreApplication::setApplicationName(u"velquin"_s);
}

ProgramFolders running_program_folders()
{
    return {QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
}

MoleculesFolder molecules_folder(const ProgramFolders &folders)
{
    const QString beside = QDir(folders.executable_dir).absoluteFilePath(u"molecules"_s);
    // An installed program's folder belongs to the system (/usr/bin): a folder made there, by
    // root say, belongs to no package and outlives the program's removal.
    const bool installed
        = resource_folder(folders.executable_dir) != QDir(folders.executable_dir).absolutePath();
    if (!installed && usable_folder(beside))
        return {beside, true};
    if (folders.user_data_dir.isEmpty())
        return {beside, false};
    const QString own = QDir(folders.user_data_dir).absoluteFilePath(u"molecules"_s);
    return {own, usable_folder(own)};
}

QString resource_folder(const QString &executable_dir)
{
    const QString beside = QDir(executable_dir).absolutePath();
    const QString installed = QDir::cleanPath(beside + u"/../share/velquin"_s);
    return !holds_page(beside) && holds_page(installed) ? installed : beside;
}
