/*
 * Turns the signals of a calculation session into pane text, status text and message boxes. A note
 * is worded by note_words(); the verdict is worded twice, for the pane when xtb ends and for the
 * status when the whole run has finished. Output lines and notices go to the pane without passing
 * through here.
 */
#include "window/run_narrator.h"

#include "calc/calculation_session.h"
#include "tools/tr.h"
#include "window/output_log.h"
#include "window/output_pane.h"
#include "window/run_bar.h"
#include "window/session_words.h"
#include "window/verdict_words.h"

using namespace Qt::StringLiterals;

// The session, pane, bar and dialogs are held by reference, so they must stay alive as long as the
// session's signals can arrive.
RunNarrator::RunNarrator(
    CalculationSession &session, OutputPane &pane, RunBar &bar, Dialogs &dialogs, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_pane(pane)
    , m_bar(bar)
    , m_dialogs(dialogs)
    , m_about(author_info())
{
    connect(&session, &CalculationSession::note, this, &RunNarrator::tell);
    connect(&session, &CalculationSession::lines, &pane, &OutputPane::stream);
    connect(&session, &CalculationSession::notice, &pane, &OutputPane::show_text);
    connect(&session, &CalculationSession::run_started, this,
        [this] { m_bar.set_status(Tr::tr("计算进行中...")); });
    connect(&session, &CalculationSession::xtb_ended, this, &RunNarrator::tell_verdict);
    connect(&session, &CalculationSession::exported, this, &RunNarrator::tell_export);
    connect(&session, &CalculationSession::finished, this, &RunNarrator::tell_end);
    connect(&session, &CalculationSession::state_changed, this,
        [this] { m_bar.show_state(m_session.state()); });
}

void RunNarrator::tell(const SessionNote &note)
{
    // A run's pane begins with its command; an MD run keeps the earlier output.
    if (note.kind == SessionNote::Kind::Preparing && m_session.report().request.task != u"md"_s)
        m_pane.clear();
    // Each part is optional. An empty status text leaves the label as it is, so a note without one
    // does not blank it.
    const NoteWords words = note_words(note);
    if (!words.pane.isEmpty())
        m_pane.show_text(words.pane);
    if (words.box)
        m_dialogs.show_box(words.box->kind, words.box->title, words.box->text);
    if (!words.status.isEmpty())
        m_bar.set_status(words.status);
}

void RunNarrator::tell_verdict(const RunReport &report)
{
    const VerdictWords words = verdict_words(report.verdict, report.result);
    const RunEnd &end = report.verdict.end;
    // A failure is told in the pane and in a box. The about text follows a failed or completed
    // run; another end shows its words alone, if it has any.
    if (end.kind == RunEnd::Kind::Failed) {
        m_pane.show_text(words.pane + m_about);
        m_dialogs.show_box(Dialogs::Box::Error, u"ERROR"_s, Tr::tr("计算失败：\n") + end.failure);
    } else if (report.verdict.completed()) {
        m_pane.show_text(words.pane + m_about);
    } else if (!words.pane.isEmpty()) {
        m_pane.show_text(words.pane);
    }
}

void RunNarrator::tell_export(const ExportOutcome &outcome)
{
    m_pane.show_text(export_words(outcome));
}

// When xtb never started, the status keeps what it showed, such as the words of a refusal.
void RunNarrator::tell_end(const RunReport &report)
{
    // The status tells the verdict once the last step, the export too, is over.
    if (report.xtb_started)
        m_bar.set_status(verdict_words(report.verdict, report.result).status);
}
