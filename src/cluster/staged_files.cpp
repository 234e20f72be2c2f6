/*
 * Collects a job's files in a staging folder, then moves them to their final place in a separate
 * step. Files come strictly one at a time, as begin(), append() for each piece, then end(),
 * because one QFile and one name serve them all. A file's name joins the list only after its close
 * has succeeded, so that list is what place_staged_files() can take.
 */
#include "cluster/staged_files.h"

#include "tools/tr.h"

#include <QDir>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

bool is_plain_file_name(const QString &name)
{
    // Both separators are refused on every platform, since a backslash parts folders on Windows:
    // "a/b", "a\b" and ".." all fail.
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/')
        && !name.contains(u'\\');
}

QString cannot_write(const QString &path, const QString &why)
{
    return Tr::tr("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), why);
}

} // namespace

StagedFiles::StagedFiles(QString staging_folder, QString shown_folder)
    : m_staging(std::move(staging_folder))
    , m_shown(std::move(shown_folder))
{ }

void StagedFiles::expect(int files, qint64 bytes)
{
    m_progress.files = files;
    m_progress.bytes = bytes;
}

QString StagedFiles::begin(const QString &name)
{
    if (!is_plain_file_name(name))
        return failed(name, Tr::tr("不是单纯的文件名"));
    m_name = name;
    m_file.setFileName(QDir(m_staging).filePath(name));
    // Unbuffered, so that the write itself fails with the system's reason (no space left, …).
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(name, m_file.errorString());
    return {};
}

QString StagedFiles::append(QByteArrayView bytes)
{
    // A short write counts as a failure too; bytes_done then stays as it was.
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size())
        return failed(m_name, m_file.errorString());
    m_progress.bytes_done += bytes.size();
    return {};
}

QString StagedFiles::end()
{
    // close() returns nothing, so its failure shows only in error().
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        return failed(m_name, m_file.errorString());
    m_names << m_name;
    ++m_progress.files_done;
    return {};
}

QString StagedFiles::failed(const QString &name, const QString &why) const
{
    return cannot_write(QDir(m_shown).filePath(name), why);
}

QString place_staged_files(
    const QString &staging_folder, const QString &folder, const QStringList &names)
{
    // Stops at the first failure: files already moved stay in `folder`, the rest stay in staging.
    for (const QString &name : names) {
        std::error_code error;
        std::filesystem::rename(QDir(staging_folder).filePath(name).toStdU16String(),
            QDir(folder).filePath(name).toStdU16String(), error);
        if (error)
            return cannot_write(
                QDir(folder).filePath(name), QString::fromLocal8Bit(error.message()));
    }
    return {};
}
