/*
 * Finds the latest drawn molecule in one pass over the work folder and judges whether a creation
 * time is recent. Trouble with the folder or a file's times comes back as text in the result.
 */
#include "drawing/molecule_watch.h"

#include "tools/tr.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

bool is_drawn_molecule_name(const QString &name)
{
    return name.startsWith(u"molecule_"_s) && name.endsWith(u".xyz"_s);
}

QDateTime creation_time(const QFileInfo &file)
{
    const QDateTime born = file.birthTime();
    return born.isValid() ? born : file.metadataChangeTime();
}

} // namespace

NewestMolecule find_newest_molecule(const QString &work_dir)
{
    namespace fs = std::filesystem;
    NewestMolecule newest;
    // With an error_code the iterator does not throw on an unreadable folder; the loop ends and
    // the error is handled after it.
    std::error_code error;
    const fs::path folder(work_dir.toStdU16String());
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const QString name = QString::fromStdU16String(entry->path().filename().u16string());
        if (!is_drawn_molecule_name(name))
            continue;
        const QFileInfo file(QDir(work_dir).filePath(name));
        const QDateTime created = creation_time(file);
        if (!created.isValid()) {
            newest.error = Tr::tr("无法读取文件时间: ") + QDir::toNativeSeparators(file.filePath());
            return newest;
        }
        // The first listed wins among equal times.
        if (newest.path.isEmpty() || created > newest.created) {
            newest.path = file.filePath();
            newest.created = created;
        }
    }
    if (error) {
        // A listing that broke off may have missed a newer file, so the find so far is dropped.
        newest = {};
        newest.error = QString::fromLocal8Bit(error.message()) + u": "_s
            + QDir::toNativeSeparators(work_dir);
    }
    return newest;
}

bool is_fresh(const QDateTime &created, const QDateTime &now)
{
    // An age of 29,999 ms is fresh, 30,000 is not. A time ahead of `now` passes, as does an
    // invalid one, which counts as 0.
    return created.msecsTo(now) < fresh_molecule_ms;
}
