#include "window/file_saving.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

QString save_through_dialog(
    Dialogs &dialogs, const SaveRequest &request, const std::function<QByteArray()> &bytes)
{
    const QString path = dialogs.save_file(request.title, request.filters, request.default_suffix);
    if (path.isEmpty())
        return {};
    QSaveFile file(path);
    const QByteArray content = bytes();
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return path;
    dialogs.show_box(Dialogs::Box::Error, u"ERROR"_s, request.failure + u'\n' + file.errorString());
    return {};
}
