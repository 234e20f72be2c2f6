#pragma once

#include "calc/run_results.h"
#include "calc/xtb_output.h"
#include "window/verdict_words.h"

#include <QWidget>

class ConvergenceChart;
class Dialogs;
class FrequencyPanel;
class OrbitalPanel;
class QLabel;
class QScrollArea;
class QSplitter;
class QTabWidget;
class ResultSummary;
class StructurePanel;
class TrajectoryFile;

// The "结果" tab, about the molecule of the last run, in three pages: "概要" (the live chart
// while a run goes on; once it has ended, its summary above the chart, or alone when the run
// had no curve), "结构" (the input or the optimised structure, and the run's trajectory) and
// "频率" (modes, their motion and the IR spectrum), and "轨道" (the orbitals, for a run that wrote
// them). Fed by values only.
class ResultsPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit ResultsPanel(Dialogs &dialogs, QWidget *parent = nullptr);

    // The structure chosen as input, named `name`, or why it cannot be shown.
    void show_input(const QString &name, const StructureRead &read);
    // The input named `name` is being converted to be shown.
    void show_input_converting(const QString &name);
    // Empties what belongs to the last run, for a run that starts now.
    void begin_run();
    void on_event(const XtbEvent &event);
    // Frames of xtb.trj (at `path`) as the MD writes them; `first_index` is the first one's
    // index in it.
    void on_md_frames(const QList<XyzFrame> &frames, int first_index, const QString &path);
    void show_result(const VerdictWords &verdict, const XtbResult &result, const RunResults &files);
    // A whole MD trajectory, at its last frame.
    void show_md_trajectory(const TrajectoryFile &trajectory);
    // A page after the run's own ("批量").
    void add_page(QWidget *page, const QString &title);
    void show_page(QWidget *page);
    // "概要", for a run's results shown from elsewhere.
    void show_overview();
    // The line above the pages, for results that are not the last run's (a run from the
    // history); a new run hides it.
    void show_origin(const QString &origin);

signals:
    // The user takes xtb's displaced structure (xtbhess.xyz, at `path`) as the next input.
    void input_offered(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The whole summary above the chart, unless the user moved the split between them.
    void fit_summary();
    // An empty overview says what it will show, as the frequency page does.
    void show_overview_note();

    ResultSummary *m_summary;
    ConvergenceChart *m_chart;
    StructurePanel *m_structure;
    FrequencyPanel *m_frequencies;
    OrbitalPanel *m_orbitals;
    QTabWidget *m_pages;
    QLabel *m_origin;
    QLabel *m_problems;
    QSplitter *m_overview;
    QLabel *m_overview_note;
    QScrollArea *m_summary_area;
    bool m_overview_moved = false;
};
