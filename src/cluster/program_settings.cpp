/*
 * Takes the application's name at construction, so it must be set before then.
 */
#include "cluster/program_settings.h"

#include <QCoreApplication>

ProgramSettings::ProgramSettings()
    : QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::applicationName(),
        QCoreApplication::applicationName())
{ }
