#pragma once

#include "calc/run_results.h"
#include "support/recorded.h"

#include <QDir>
#include <QTemporaryDir>

// The run's files recorded in `fixture_folder`, as a run that wrote them all leaves them.
inline RunResults results_of(const QString &fixture_folder)
{
    static QTemporaryDir root;
    const QString folder = root.filePath(fixture_folder);
    QDir().mkpath(folder);
    const RunFiles snapshot(folder, run_result_files());
    for (const QString &name : QDir(recorded_path(fixture_folder)).entryList(QDir::Files))
        write_file(folder + u'/' + name, recorded(fixture_folder + u'/' + name));
    return read_run_results(folder, snapshot);
}
