/*
 * Follows the signals of a calculation session and writes its runs to the history store. note()
 * marks where the run's text starts in the pane, begin() creates the record or finds that of a job
 * taken up, step() updates its state and end() completes it. They share m_id: while it is empty,
 * step() and end() do nothing.
 */
#include "window/run_recorder.h"

#include "calc/calculation_session.h"
#include "history/history_store.h"
#include "history/report_record.h"
#include "window/history_words.h"
#include "window/output_pane.h"
#include "window/verdict_words.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// The record of a followed job that no run of the history submitted (one taken over from the
// settings file): what the followed list knows of it.
RunRecord record_of_job(const FollowedJob &job, const RunReport &report)
{
    RunRecord record;
    const QString input = QDir(job.input_folder).filePath(job.uploaded.value(0));
    record.request.input_file = input;
    record.request.cluster_profile = job.profile.name;
    record.request.job_id = job.job_id;
    // If the file cannot be opened, the record is made all the same, without a structure.
    QFile file(input);
    if (file.open(QIODevice::ReadOnly))
        record.input_structure = QString::fromUtf8(file.readAll());
    record.started = report.started;
    record.run_folder = job.input_folder;
    return record;
}

} // namespace

RunRecorder::RunRecorder(
    CalculationSession &session, HistoryStore &store, OutputPane &pane, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_pane(pane)
{
    // Qt calls the slots of a signal in the order of their connection. RunNarrator::tell() clears
    // the pane on this same signal, so it has to be connected first; otherwise m_pane_start would
    // measure text about to vanish.
    connect(&session, &CalculationSession::note, this, &RunRecorder::note);
    connect(&session, &CalculationSession::run_started, this, &RunRecorder::begin);
    connect(&session, &CalculationSession::job_step, this, &RunRecorder::step);
    connect(&session, &CalculationSession::finished, this, &RunRecorder::end);
}

void RunRecorder::note(const SessionNote &note)
{
    // The pane has been emptied for the run by now, or keeps an earlier MD's output before it.
    if (note.kind == SessionNote::Kind::Preparing || note.kind == SessionNote::Kind::TakingUp) {
        m_pane.flush();
        m_pane_start = m_pane.text().size();
    }
}

void RunRecorder::begin(const RunReport &report)
{
    // Emptied first, so that if recording fails below, later steps cannot write into the previous
    // run's record.
    m_id.reset();
    if (!m_store.writable())
        return;
    if (report.take_up)
        return take_up(*report.take_up, report);
    m_record = record_at_start(report);
    const StoreAnswer<qint64> id = m_store.record_start(m_record);
    if (kept(id.error))
        m_id = id.value;
}

void RunRecorder::take_up(const JobTakeUp &job, const RunReport &report)
{
    const StoreAnswer<QList<StoredJob>> jobs = m_store.followed_jobs();
    if (!kept(jobs.error))
        return;
    // The job folder identifies the job. If no followed job has it, m_id stays empty and this run
    // is not recorded.
    const auto stored = std::find_if(jobs.value.begin(), jobs.value.end(),
        [&](const StoredJob &known) { return known.job.job_folder == job.job_folder; });
    if (stored == jobs.value.end())
        return;
    if (stored->run_id) {
        const StoreAnswer<RunRecord> run = m_store.run(*stored->run_id);
        // When the linked run cannot be read, the code below makes a new record and links the job
        // to that instead.
        if (run.ok()) {
            m_id = stored->run_id;
            m_record = run.value;
            return;
        }
    }
    m_record = record_of_job(stored->job, report);
    const StoreAnswer<qint64> id = m_store.record_start(m_record);
    if (kept(id.error) && kept(m_store.link_followed_job(job.job_folder, id.value)))
        m_id = id.value;
}

void RunRecorder::step(JobStep step, const QString &job_id, const QString &job_folder)
{
    if (!m_id)
        return;
    // Also kept in m_record, because end() builds the final record from it.
    m_record.request.job_id = job_id;
    switch (step) {
    // The link made here is what lets take_up() find this run again by its job folder.
    case JobStep::Submitted:
        if (kept(m_store.record_state(*m_id, RunOutcome::Submitted, job_id)) && m_id)
            kept(m_store.link_followed_job(job_folder, *m_id));
        break;
    case JobStep::Queued:
        kept(m_store.record_state(*m_id, RunOutcome::Queued, job_id));
        break;
    case JobStep::Running:
        kept(m_store.record_state(*m_id, RunOutcome::Running, job_id));
        break;
    case JobStep::Fetched:
        kept(m_store.record_state(*m_id, RunOutcome::Fetched, job_id));
        break;
    }
}

void RunRecorder::end(const RunReport &report)
{
    if (!m_id || !report.xtb_started)
        return;
    // The id is taken out before the store is written to, so the run is over for this object
    // whatever the store answers.
    const qint64 id = *std::exchange(m_id, std::nullopt);
    RunRecord record = m_record;
    complete_record(record, report);
    const VerdictWords words = verdict_words(report.verdict, report.result);
    record.verdict_text = (QStringList{words.headline} + words.notes).join(u'\n');
    m_pane.flush();
    // An MD run may have earlier output above its own; only the text from the mark on belongs to
    // this run.
    record.pane_text = m_pane.text().mid(m_pane_start);
    kept(m_store.record_end(id, record));
}

bool RunRecorder::kept(const StoreError &error)
{
    if (!error)
        return true;
    if (error.kind == StoreError::Kind::NotFound) {
        m_id.reset();
        return false;
    }
    // Other errors leave m_id set, so the next step and the end are still tried.
    emit message(record_failure_words(m_store, error));
    return false;
}
