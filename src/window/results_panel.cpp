#include "window/results_panel.h"

#include "window/convergence_chart.h"
#include "window/result_summary.h"

#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

ResultsPanel::ResultsPanel(QWidget *parent)
    : QWidget(parent)
    , m_summary(new ResultSummary)
    , m_chart(new ConvergenceChart)
{
    m_summary->setObjectName(QStringLiteral("result_summary"));
    m_chart->setObjectName(QStringLiteral("convergence_chart"));
    // A long list of warnings scrolls instead of squeezing the chart away.
    auto *summary_area = new QScrollArea;
    summary_area->setWidget(m_summary);
    summary_area->setWidgetResizable(true);
    summary_area->setFrameShape(QFrame::NoFrame);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(summary_area);
    split->addWidget(m_chart);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
}

void ResultsPanel::begin_run()
{
    m_summary->clear();
    m_chart->clear();
}

void ResultsPanel::on_event(const XtbEvent &event)
{
    m_chart->on_event(event);
}

void ResultsPanel::on_frame(const TrajectoryFrame &frame)
{
    m_chart->on_frame(frame);
}

void ResultsPanel::show_result(const RunVerdict &verdict, const XtbResult &result)
{
    m_chart->flush();
    m_summary->show_result(verdict, result);
}
