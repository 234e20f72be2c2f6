/*
 * Puts a set of in-memory files into a folder in three passes: check all names, write everything
 * into a temporary subfolder, then rename each file over its target. The passes stay separate so
 * that a bad name or a failed write is found before an existing file is touched. Errors travel
 * back as text in the result, with the names list left empty.
 */
#include "cluster/fetched_files.h"

#include "cluster/remote_scripts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

// The names are joined to the target path, so separators and the dot names, which could lead out
// of the folder, are refused. Backslash is refused on every platform, though only Windows treats
// it as a separator.
bool is_plain_file_name(const QString &name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/')
        && !name.contains(u'\\');
}

QString cannot_write(const QString &path, const QString &why)
{
    return u"无法写入 %1：%2"_s.arg(QDir::toNativeSeparators(path), why);
}

// Unbuffered, so that the write itself fails with the system's reason (no space left, …).
QString write_whole(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString();
    // A short write counts as a failure too, not only a return of -1.
    if (out.write(bytes) != bytes.size())
        return out.errorString();
    out.close();
    if (out.error() != QFileDevice::NoError)
        return out.errorString();
    return {};
}

} // namespace

PlacedFiles place_fetched_files(const QString &folder, const QList<JobFile> &files)
{
    const QDir target(folder);
    for (const JobFile &file : files) {
        if (!is_plain_file_name(file.name))
            return {{}, cannot_write(target.filePath(file.name), u"不是单纯的文件名"_s)};
    }
    // Nothing to place is a success without names, and no staging folder is made for it.
    if (files.isEmpty())
        return {};
    // In the same folder, so that moving a file into place needs no space; removed with whatever
    // it holds when something fails.
    QTemporaryDir staging(target.filePath(u".velquin-fetch-XXXXXX"_s));
    if (!staging.isValid())
        return {
            {}, cannot_write(target.filePath(u".velquin-fetch-XXXXXX"_s), staging.errorString())};
    for (const JobFile &file : files) {
        const QString why = write_whole(staging.filePath(file.name), file.bytes);
        if (!why.isEmpty())
            return {{}, cannot_write(target.filePath(file.name), why)};
    }
    PlacedFiles placed;
    for (const JobFile &file : files) {
        std::error_code error;
        // Rename replaces an existing file of that name. UTF-16 paths keep names outside the local
        // 8-bit encoding intact on Windows.
        std::filesystem::rename(staging.filePath(file.name).toStdU16String(),
            target.filePath(file.name).toStdU16String(), error);
        if (error)
            return {{},
                cannot_write(target.filePath(file.name), QString::fromLocal8Bit(error.message()))};
        placed.names << file.name;
    }
    return placed;
}
