#pragma once

#include <QString>

// A molecule's name made usable as a file and folder name on Windows, macOS and Linux: letters
// of any script, digits, "-", "_" and "." kept, every other character "_", runs of "_" made
// one, "." and "_" trimmed from both ends, at most 40 characters; "mol" when nothing is left,
// and a leading "_" before a name that Windows reserves for a device (CON, NUL, COM1, …).
QString safe_file_name(const QString &name);
