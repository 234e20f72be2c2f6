#pragma once

#include <QString>

// True when `name` resolves on the search path the way the platform finds programs to run
// (PATH, and on Windows the executable suffixes).
bool program_on_path(const QString &name);
