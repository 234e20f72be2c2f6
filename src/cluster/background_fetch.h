#pragma once

#include "calc/calculation_run.h"
#include "tools/background_task.h"

#include <QString>
#include <QStringList>

// What a fetch brought: the files' names in the staging folder, or why it failed.
struct FetchAnswer
{
    QString error;
    QStringList names;
};

// A fetch done on a thread of its own, so that the window's thread stays free however many bytes
// come; its progress in files and bytes.
using BackgroundFetch = BackgroundTask<FetchAnswer, FetchProgress>;
