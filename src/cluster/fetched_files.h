#pragma once

#include <QList>
#include <QString>

struct JobFile;

// A job's fetched files put into a folder here all at once: they are written beside the folder's
// files first, and only once every one of them is whole do they replace the files of the same
// names, so a full disk or a refused name leaves the folder as it was.
struct PlacedFiles
{
    QStringList names; // in the order given; empty when `error` is set
    QString error; // the file and the system's reason; empty on success
};

PlacedFiles place_fetched_files(const QString &folder, const QList<JobFile> &files);
