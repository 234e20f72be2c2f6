/*
 * Asks Qt for the executable's path; an empty answer means not found.
 */
#include "tools/program_lookup.h"

#include <QStandardPaths>

bool program_on_path(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}
