#pragma once

#include "tools/captured_run.h"

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

// Runs a program without a shell and without blocking, feeds it `input` on its standard input,
// and calls `done` once with what it printed, also when it could not start. The process is a
// child of `owner`: when the owner goes first, the program is ended and `done` never runs.
void run_captured(QObject *owner, const QString &program, const QStringList &arguments,
    const QByteArray &input, const QString &working_folder,
    std::function<void(const CapturedRun &)> done);

// As above, with `environment` for the program instead of this program's own.
void run_captured(QObject *owner, const QString &program, const QStringList &arguments,
    const QByteArray &input, const QString &working_folder, const QProcessEnvironment &environment,
    std::function<void(const CapturedRun &)> done);
