#pragma once

#include "batch/batch_run.h"
#include "calc/run_factory.h"
#include "calc/run_request.h"

class CalculationSession;

// A batch run here: each waiting molecule goes through a calculation session of its own, with
// the batch's settings and its own structure, up to `parallel` at once, each xtb on one thread so
// that they share the cores instead of fighting over them. The next molecule starts as one ends;
// one molecule failing, crashing or being refused never stops the others.
class LocalBatchRun final : public BatchRun
{
    Q_OBJECT

public:
    LocalBatchRun(
        RunRequest settings, QList<BatchEntry> entries, int parallel, QObject *parent = nullptr);
    ~LocalBatchRun() override;

    void start() override;
    // Stops every running xtb at once, its molecule marked stopped; molecules not yet started
    // stay waiting.
    void stop() override;
    bool running() const { return !m_sessions.isEmpty(); }

    const QList<BatchEntry> &entries() const override { return m_entries; }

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
