#pragma once

#include "batch/batch_entry.h"
#include "calc/run_factory.h"
#include "calc/run_report.h"
#include "calc/run_request.h"

#include <QObject>

class CalculationSession;

// A batch run here: each waiting molecule goes through a calculation session of its own, with
// the batch's settings and its own structure, up to `parallel` at once, each xtb on one thread so
// that they share the cores instead of fighting over them. The next molecule starts as one ends;
// one molecule failing, crashing or being refused never stops the others.
class LocalBatchRun final : public QObject
{
    Q_OBJECT

public:
    LocalBatchRun(
        RunRequest settings, QList<BatchEntry> entries, int parallel, QObject *parent = nullptr);
    ~LocalBatchRun() override;

    // Runs every molecule that has not finished (a stopped one again).
    void start();
    // Stops every running xtb at once, its molecule marked stopped; molecules not yet started
    // stay waiting. `ended` follows.
    void stop();
    bool running() const { return !m_sessions.isEmpty(); }

    const QList<BatchEntry> &entries() const { return m_entries; }

signals:
    void entry_changed(int index);
    // xtb is about to start on a molecule, and a molecule's calculation has ended (not for
    // those refused before xtb): for the history.
    void molecule_started(int index, const RunReport &report);
    void molecule_finished(int index, const RunReport &report);
    // Nothing runs any more: every molecule has finished, or the batch was stopped.
    void ended();

private:
    struct Slot
    {
        CalculationSession *session;
        int index;
    };

    void start_next();
    void take_report(CalculationSession *session, int index, const RunReport &report);

    RunRequest m_settings;
    QList<BatchEntry> m_entries;
    int m_parallel;
    LocalRuns m_runs{1};
    QList<Slot> m_sessions;
    qsizetype m_next = 0; // where to look for the next waiting molecule
    bool m_stopping = false;
};
