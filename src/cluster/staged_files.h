#pragma once

#include "calc/calculation_run.h"

#include <QFile>
#include <QString>
#include <QStringList>

// A job's files written into a staging folder as their bytes arrive, counted as they go. Only
// plain names are taken: a name cannot reach outside the folder. Errors name the file as it will
// be called in `shown_folder`, where the files go once all have arrived.
class StagedFiles
{
public:
    StagedFiles(QString staging_folder, QString shown_folder);

    // How many files and bytes are to come.
    void expect(int files, qint64 bytes);
    // Each returns the reason when the file cannot be written, else an empty text.
    QString begin(const QString &name);
    QString append(QByteArrayView bytes);
    QString end();

    const FetchProgress &progress() const { return m_progress; }
    // The files that have arrived whole, in their order.
    const QStringList &names() const { return m_names; }

private:
    QString failed(const QString &name, const QString &why) const;

    QString m_staging;
    QString m_shown;
    QFile m_file;
    QString m_name;
    FetchProgress m_progress;
    QStringList m_names;
};

// Moves the files named from the staging folder into `folder` (on the same file system), where
// they replace any of the same names. An empty text, or the file and the system's reason.
QString place_staged_files(
    const QString &staging_folder, const QString &folder, const QStringList &names);
