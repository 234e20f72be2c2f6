/*
 * Saves bytes or a picture to a path the user picks; the picture version only wraps its PNG
 * encoding as the byte maker of the general one.
 */
#include "window/file_saving.h"

#include "tools/tr.h"

#include <QBuffer>
#include <QSaveFile>

using namespace Qt::StringLiterals;

QString save_through_dialog(
    Dialogs &dialogs, const SaveRequest &request, const std::function<QByteArray()> &bytes)
{
    const QString path = dialogs.save_file(request.title, request.filters, request.default_suffix);
    if (path.isEmpty())
        return {};
    QSaveFile file(path);
    // Made after the dialog, so cancelling costs no work.
    const QByteArray content = bytes();
    // QSaveFile replaces the target only in commit(); a short write skips that and leaves the old
    // file.
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return path;
    dialogs.show_box(Dialogs::Box::Error, u"ERROR"_s, request.failure + u'\n' + file.errorString());
    return {};
}

QString save_picture_through_dialog(Dialogs &dialogs, const std::function<QImage()> &picture)
{
    const SaveRequest request{Tr::tr("保存图片"),
        {u"PNG Files (*.png)"_s, Tr::tr("所有文件 (*.*)")}, u"png"_s, Tr::tr("保存图片失败：")};
    return save_through_dialog(dialogs, request, [&picture] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture().save(&buffer, "PNG");
        return png;
    });
}
