#pragma once

#include "window/dialogs.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

struct SaveRequest
{
    QString title; // of the save dialog
    QStringList filters;
    QString default_suffix;
    QString failure; // the error box's text before the system's reason, e.g. "保存图片失败："
};

// Asks where to save, then writes the bytes made by `bytes` whole: a file already there stays
// as it was unless every byte is written. A failure is shown in an error box titled "ERROR".
// Returns the path written; empty when the user cancelled or the write failed.
QString save_through_dialog(
    Dialogs &dialogs, const SaveRequest &request, const std::function<QByteArray()> &bytes);

// The same for a picture, saved as PNG: `picture` is drawn only once a path has been chosen.
QString save_picture_through_dialog(Dialogs &dialogs, const std::function<QImage()> &picture);
