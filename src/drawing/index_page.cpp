/*
 * Answers a page request by listing the template folder for the log, then reading the one template
 * whole, with nothing substituted in it. The helpers throw Failure on trouble, and index() turns
 * that into the 500 answer. The listing comes first, so a missing or unreadable folder is reported
 * as such and not as a file that fails to open.
 */
#include "drawing/index_page.h"

#include "drawing/drawing_log.h"
#include "drawing/failure.h"
#include "tools/tr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

const QString page_template = u"chemdoodle.html"_s;

QStringList template_entries(const QString &template_dir)
{
    const QFileInfo folder(template_dir);
    if (!folder.isDir())
        throw Failure(Tr::tr("模板文件夹不存在: ") + QDir::toNativeSeparators(template_dir));
    if (!folder.isReadable())
        throw Failure(Tr::tr("无法读取模板文件夹: ") + QDir::toNativeSeparators(template_dir));
    return QDir(template_dir)
        .entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QString render(const QString &template_dir)
{
    QFile file(QDir(template_dir).filePath(page_template));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(Tr::tr("无法读取模板 %1: %2").arg(page_template, file.errorString()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Invalid bytes do not stop the decoding, so hasError() tells the outcome only after the whole
    // file has gone through.
    QString page = decoder(file.readAll());
    if (decoder.hasError())
        throw Failure(Tr::tr("模板 %1 不是有效的 UTF-8 文本").arg(page_template));
    return page;
}

QString list_text(const QStringList &names)
{
    // The names a.html and b.html give ['a.html', 'b.html'], and an empty folder gives []; quotes
    // inside a name are not escaped.
    QStringList quoted;
    for (const QString &name : names)
        quoted << u'\'' + name + u'\'';
    return u'[' + quoted.join(u", "_s) + u']';
}

} // namespace

PageAnswer index(const QString &template_dir)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(template_dir).absoluteFilePath());
    qCDebug(app_log, "Template folder: %s", qUtf8Printable(folder));
    try {
        const QStringList entries = template_entries(template_dir);
        qCDebug(app_log, "Available templates: %s", qUtf8Printable(list_text(entries)));
        return {200, "text/html; charset=utf-8", render(template_dir).toUtf8()};
    } catch (const Failure &failure) {
        qCCritical(app_log, "Error rendering template: %s", qUtf8Printable(failure.description()));
        qCCritical(app_log, "Full traceback:\n%s", qUtf8Printable(failure.trace()));
        return {500, "text/plain; charset=utf-8", "Error: " + failure.description().toUtf8()};
    }
}
