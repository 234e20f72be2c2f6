#pragma once

#include "batch/batch_array.h"
#include "batch/batch_entry.h"
#include "calc/run_report.h"

#include <QObject>

// The molecules of a batch run with one request's settings, here or on a cluster: each one a
// calculation of its own, told as it changes. One molecule failing, crashing or being refused
// never stops the others.
class BatchRun : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Runs every molecule that has not finished (a stopped one again).
    virtual void start() = 0;
    // Stops the running molecules; `ended` follows once nothing runs any more.
    virtual void stop() = 0;
    virtual const QList<BatchEntry> &entries() const = 0;

signals:
    void entry_changed(int index);
    // xtb is about to start on a molecule, and a molecule's calculation has ended (not for
    // those refused before xtb): for the history.
    void molecule_started(int index, const RunReport &report);
    void molecule_finished(int index, const RunReport &report);
    // The molecules went to a cluster as one job array, which runs on if the window closes:
    // kept, so that a later window can follow it again instead of submitting them twice.
    void array_submitted(const BatchArray &array);
    // Velquin's own words on the batch's course (a cluster's), each ending in "\n".
    void notice(const QString &text);
    // Nothing runs any more: every molecule has finished, or the batch was stopped.
    void ended();
};
