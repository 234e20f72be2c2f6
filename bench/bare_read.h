#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The least any reader of a program's output must spend: start `command` in `folder` (the
// current folder when empty), take every byte the pipe delivers and drop it. Milliseconds from
// the start to the exit; empty when the program did not start or exited with a status other
// than 0.
std::optional<double> bare_read_ms(const QStringList &command, const QString &folder = {});
