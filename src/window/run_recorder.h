#pragma once

#include "calc/calculation_run.h"
#include "history/run_record.h"
#include "history/store_error.h"

#include <QObject>
#include <optional>

class CalculationSession;
class HistoryStore;
class OutputPane;
struct JobTakeUp;
struct RunReport;
struct SessionNote;

// Keeps every run of the session in the history: recorded when xtb starts, its cluster job's
// steps as they come, and completed when the run has ended, with the verdict in the window's
// words and the pane as the user saw it. A followed job taken up again completes the run that
// submitted it. A refusal before xtb is no run and is not recorded.
class RunRecorder final : public QObject
{
    Q_OBJECT

public:
    RunRecorder(CalculationSession &session, HistoryStore &store, OutputPane &pane,
        QObject *parent = nullptr);

signals:
    // A line for the pane when the history could not keep a change.
    void message(const QString &text);

private:
    void note(const SessionNote &note);
    void begin(const RunReport &report);
    void take_up(const JobTakeUp &job, const RunReport &report);
    void step(JobStep step, const QString &job_id, const QString &job_folder);
    void end(const RunReport &report);
    // False when the store did not take the change: the reason goes to the pane, and a run that
    // the user removed from the history meanwhile is recorded no further.
    bool kept(const StoreError &error);

    HistoryStore &m_store;
    OutputPane &m_pane;
    std::optional<qint64> m_id; // the run being recorded
    RunRecord m_record; // as recorded at its start
    qsizetype m_pane_start = 0; // where the run's text begins in the pane
};
