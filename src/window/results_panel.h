#pragma once

#include "calc/run_verdict.h"
#include "calc/trajectory_reader.h"
#include "calc/xtb_output.h"

#include <QWidget>

class ConvergenceChart;
class ResultSummary;

// The "结果" tab: the summary of the last run that ended, above the live chart of the run that
// goes on or went last. Fed by values only.
class ResultsPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit ResultsPanel(QWidget *parent = nullptr);

    // Empties both for a run that starts now.
    void begin_run();
    void on_event(const XtbEvent &event);
    void on_frame(const TrajectoryFrame &frame);
    void show_result(const RunVerdict &verdict, const XtbResult &result);

private:
    ResultSummary *m_summary;
    ConvergenceChart *m_chart;
};
