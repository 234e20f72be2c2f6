#pragma once

#include <QSettings>
#include <QTemporaryDir>

// The program's settings (ProgramSettings) of a test live in a folder of its own, never in the
// user's.
inline void use_settings_folder(const QString &path)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

inline void use_settings_folder(const QTemporaryDir &folder)
{
    use_settings_folder(folder.path());
}
