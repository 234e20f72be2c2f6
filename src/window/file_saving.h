#pragma once

#include "window/dialogs.h"

#include <QByteArray>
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
