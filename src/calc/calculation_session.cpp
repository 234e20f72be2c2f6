/*
 * Runs one calculation as a chain of signals from RunControl: start() converts the input or goes
 * straight on to run_xtb_on(), whose xtb later comes back through on_xtb_ended(), and a completed
 * run may still be exported. take_up() joins that chain at the xtb job. The steps fill the same
 * m_report, which begin() replaces, so nothing of an earlier calculation stays in it. A
 * calculation that has begun ends in finish(), except through stop(), which closes the report
 * itself.
 */
#include "calc/calculation_session.h"

#include "calc/input_file.h"
#include "calc/xtb_files.h"
#include "calc/xtb_preparation.h"
#include "tools/obabel.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

CalculationSession::CalculationSession(RunFactory &factory, QObject *parent)
    : QObject(parent)
    , m_runs(factory, this)
{
    connect(&m_runs, &RunControl::state_changed, this, &CalculationSession::state_changed);
    connect(&m_runs, &RunControl::converted, this, &CalculationSession::on_converted);
    connect(&m_runs, &RunControl::lines, this, &CalculationSession::lines);
    connect(&m_runs, &RunControl::notice, this, &CalculationSession::notice);
    connect(&m_runs, &RunControl::progress, this, &CalculationSession::on_progress);
    connect(&m_runs, &RunControl::fetch_progress, this, &CalculationSession::fetch_progress);
    connect(&m_runs, &RunControl::xtb_ended, this, &CalculationSession::on_xtb_ended);
    connect(&m_runs, &RunControl::job_step, this,
        [this](JobStep step, const QString &job_id, const QString &job_folder) {
            // Kept before the signal goes out, so that a listener reading report() finds the id
            // there.
            m_report.job_id = job_id;
            emit job_step(step, job_id, job_folder);
        });
    // The export is the last step, so the calculation is over whatever its outcome says.
    connect(&m_runs, &RunControl::exported, this, [this](const ExportOutcome &outcome) {
        emit exported(outcome);
        finish();
    });
    connect(&m_trajectory, &TrajectoryFollow::frames, this, &CalculationSession::frames);
}

bool CalculationSession::free() const
{
    // Stopping counts as free because stop() has already sent `finished` for that calculation.
    return state() == RunState::Idle || state() == RunState::Stopping;
}

bool CalculationSession::start(const RunRequest &request)
{
    // Until begin() below, a refusal leaves the last run's report in place and sends no
    // `finished`.
    if (!free())
        return false;
    if (request.input.isEmpty()) {
        emit note({SessionNote::Kind::NoInput});
        return false;
    }
    // The file may have gone since it was chosen.
    if (const std::optional<InputProblem> problem = input_problem(request.input)) {
        SessionNote refusal{SessionNote::Kind::InputUnusable, request.input};
        refusal.input_problem = problem;
        emit note(refusal);
        return false;
    }
    RunReport report;
    report.request = request;
    begin(report);
    if (request.input.toLower().endsWith(u".xyz"_s)) {
        // Preparation happens inside this call, so a refusal there sends `finished` before start()
        // returns true.
        run_xtb_on(request.input);
        return true;
    }
    emit note({SessionNote::Kind::Converting, request.input});
    m_runs.convert(request.input, converted_xyz_path(request.input));
    return true;
}

bool CalculationSession::take_up(const JobTakeUp &job)
{
    if (!free())
        return false;
    RunReport report;
    report.take_up = job;
    // The job's results come back into the folder it was submitted from: that folder, not the
    // last run's, is this run's.
    report.files = RunFiles(job.input_folder, run_result_files());
    // run_xtb_on(), which sets this for other runs, is passed by here.
    report.xtb_started = true;
    begin(report);
    emit note({SessionNote::Kind::TakingUp, job.title});
    emit run_started(m_report);
    m_runs.take_up(job.job_folder);
    return true;
}

void CalculationSession::begin(RunReport report)
{
    m_report = std::move(report);
    m_report.started = QDateTime::currentDateTime();
    // A copy, since set_export_format() may change the format during the run while the request
    // stays as it was made; export_structure() reads the copy.
    m_export_format = m_report.request.export_format;
}

void CalculationSession::on_converted(const CapturedRun &run)
{
    const QString xyz_file = converted_xyz_path(m_report.request.input);
    // QFileInfo gives size 0 for a file that does not exist, so a missing result reaches this
    // check as 0 bytes.
    const std::optional<QString> failure = conversion_failure(run, QFileInfo(xyz_file).size());
    if (failure) {
        emit note({SessionNote::Kind::ConversionFailed, *failure});
        finish();
        return;
    }
    emit note({SessionNote::Kind::Converted, xyz_file});
    run_xtb_on(xyz_file);
}

void CalculationSession::run_xtb_on(const QString &xyz_file)
{
    const RunRequest &request = m_report.request;
    emit note({SessionNote::Kind::Preparing});
    const XtbPreparation prepared = prepare_xtb_run(request, xyz_file);
    // Sent before the refusal is looked at, so the notes gathered until then are not lost.
    for (const SessionNote &done : prepared.notes)
        emit note(done);
    if (prepared.refusal)
        return refuse(*prepared.refusal);
    const QString folder = QFileInfo(xyz_file).path();
    emit note({SessionNote::Kind::Command, prepared.arguments.join(u' ')});
    // The report is filled before run_started hands it out, and both come before xtb starts, since
    // on_progress() and end_xtb() look for the run's files in the folder named here.
    m_report.xyz_file = xyz_file;
    m_report.command = prepared.arguments;
    m_report.files = RunFiles(folder, run_result_files());
    m_report.xtb_started = true;
    emit run_started(m_report);
    if (!request.place.isEmpty())
        emit note({SessionNote::Kind::Submitting, request.place});
    m_runs.start(request.place, prepared.arguments, xyz_file);
}

void CalculationSession::refuse(SessionNote note)
{
    // The state must be read before finish() tells RunControl that the calculation is over. An
    // .xyz input skips conversion, so the flag is false for it.
    note.after_conversion = state() == RunState::Converting;
    // The parameter hides the signal of the same name, hence `this->`.
    emit this->note(note);
    finish();
}

void CalculationSession::on_progress(const XtbEvent &event)
{
    emit progress(event);
    // xtb begins xtb.trj anew right before it states the MD's settings, so from here on the
    // file is this run's.
    if (std::holds_alternative<MdSetup>(event))
        m_trajectory.start(QDir(m_report.folder()).filePath(xtb_files::trajectory));
}

void CalculationSession::on_xtb_ended(
    const RunEnd &end, const XtbResult &result, const QString &job_id)
{
    m_report.job_id = job_id;
    end_xtb(run_verdict(end, result), result);
    // The verdict alone decides: a cluster job that exited 0 but was cancelled has failed.
    if (m_report.verdict.completed())
        export_structure();
    else
        finish();
}

// Shared by a normal end and by stop(), so that both send xtb_ended with verdict and results
// filled in.
void CalculationSession::end_xtb(const RunVerdict &verdict, const XtbResult &result)
{
    m_trajectory.finish();
    m_report.verdict = verdict;
    m_report.result = result;
    m_report.results = read_run_results(m_report.folder(), m_report.files);
    emit xtb_ended(m_report);
}

void CalculationSession::export_structure()
{
    if (m_export_format == u"xyz"_s)
        return finish();
    // Only this run's structure is its result: an earlier run's file may lie in the folder.
    if (!m_report.files.written(xtb_files::optimised_structure)) {
        emit note({SessionNote::Kind::OptimisedStructureMissing});
        return finish();
    }
    m_runs.export_structure(m_export_format, m_report.folder(),
        m_report.verdict.outcome == RunVerdict::Outcome::NotConverged);
}

bool CalculationSession::stop()
{
    // Asked first: when nothing can be stopped, the last calculation's report must stay untouched.
    if (!m_runs.stop()) {
        emit note({SessionNote::Kind::NothingToStop});
        return false;
    }
    emit note({SessionNote::Kind::Stopped});
    // The stopped xtb's exit status comes later and changes nothing of this verdict.
    end_xtb(RunVerdict::stopped(), m_runs.result());
    // finish() is not called here, because the stopped xtb may still be ending; the report is
    // closed without waiting for it.
    m_report.ended = QDateTime::currentDateTime();
    emit finished(m_report);
    return true;
}

void CalculationSession::finish()
{
    m_runs.finish();
    m_report.ended = QDateTime::currentDateTime();
    emit finished(m_report);
}
