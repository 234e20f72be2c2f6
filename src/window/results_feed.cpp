/*
 * Connects a calculation session to the views that follow it. The constructor's connections pass
 * the session's signals to the results panel and the progress display, and the tab title changes
 * when a run starts and when xtb ends. show_recorded() fills the same panel from stored values,
 * without touching the progress display.
 */
#include "window/results_feed.h"

#include "calc/calculation_session.h"
#include "tools/obabel.h"
#include "tools/tr.h"
#include "window/recorded_run.h"
#include "window/results_panel.h"
#include "window/run_progress.h"
#include "window/verdict_words.h"

#include <QTabWidget>

using namespace Qt::StringLiterals;

ResultsFeed::ResultsFeed(CalculationSession &session, ResultsPanel &results, RunProgress &progress,
    QTabWidget &tabs, QObject *parent)
    : QObject(parent)
    , m_results(results)
    , m_tabs(tabs)
{
    connect(&m_preview, &InputPreview::ready, this,
        [this](const QString &input, const StructureRead &read) {
            m_results.show_input(base_name(input), read);
        });
    connect(&session, &CalculationSession::run_started, this,
        [this, &progress](const RunReport &report) {
            // Without an XYZ file in the report, the structure view is given no new input.
            if (!report.xyz_file.isEmpty())
                show_input(report.xyz_file);
            m_results.begin_run();
            progress.begin();
            set_title(Tr::tr("结果"));
        });
    connect(
        &session, &CalculationSession::progress, this, [this, &progress](const XtbEvent &event) {
            m_results.on_event(event);
            progress.on_event(event);
        });
    connect(&session, &CalculationSession::fetch_progress, &progress, &RunProgress::on_fetch);
    connect(&session, &CalculationSession::frames, this,
        [this, &progress](const QList<XyzFrame> &frames, int first_index, const QString &path) {
            m_results.on_md_frames(frames, first_index, path);
            // Progress takes the index of the batch's last frame: 5 frames from index 10 give 14.
            progress.on_md_frame(first_index + int(frames.size()) - 1);
        });
    connect(
        &session, &CalculationSession::xtb_ended, this, [this, &progress](const RunReport &report) {
            progress.finish();
            // Built once, so the summary and the tab title carry the same headline.
            const VerdictWords words = verdict_words(report.verdict, report.result);
            m_results.show_result(words, report.result, report.results);
            set_title(Tr::tr("结果 · ") + words.headline);
        });
}

void ResultsFeed::show_input(const QString &path)
{
    if (!path.toLower().endsWith(u".xyz"_s)) {
        // The panel shows this placeholder until the preview's ready signal, connected in the
        // constructor, brings the structure or the error.
        m_results.show_input_converting(base_name(path));
        m_preview.convert(path);
        return;
    }
    // An earlier conversion must not arrive later and replace the structure shown here.
    m_preview.drop();
    m_results.show_input(base_name(path), read_structure(path));
}

void ResultsFeed::show_recorded(const RecordedRun &run)
{
    m_preview.drop();
    // Has to come before the other calls: it clears the summary and hides the origin line, which
    // show_origin() sets again below.
    m_results.begin_run();
    m_results.show_input(run.input_name, run.input);
    m_results.show_result(run.verdict, run.result, run.files);
    if (run.trajectory.frame_count() > 0)
        m_results.show_md_trajectory(run.trajectory);
    m_results.show_origin(run.origin);
    set_title(Tr::tr("结果 · ") + run.verdict.headline);
}

void ResultsFeed::set_title(const QString &title)
{
    // Looking the tab up by its widget keeps this right when tabs are added or moved.
    m_tabs.setTabText(m_tabs.indexOf(&m_results), title);
}
