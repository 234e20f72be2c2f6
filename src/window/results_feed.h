#pragma once

#include "calc/input_preview.h"

#include <QObject>

class CalculationSession;
struct RecordedRun;
class QTabWidget;
class ResultsPanel;
class RunProgress;

// Follows the session's calculation in the result views: the chart, trajectory and progress
// while xtb runs, the summary, structure and frequencies when it ends, and the result tab's
// title with the verdict.
class ResultsFeed final : public QObject
{
    Q_OBJECT

public:
    ResultsFeed(CalculationSession &session, ResultsPanel &results, RunProgress &progress,
        QTabWidget &tabs, QObject *parent = nullptr);

    // Shows the structure file chosen as input, one of another format once obabel has
    // converted it for the preview, or why it cannot be shown.
    void show_input(const QString &path);
    // Shows a run from the history in place of the last run's results.
    void show_recorded(const RecordedRun &run);

private:
    void set_title(const QString &title);

    ResultsPanel &m_results;
    QTabWidget &m_tabs;
    InputPreview m_preview;
};
