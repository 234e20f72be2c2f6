/*
 * Sends a batch's waiting entries to the cluster as one ClusterArrayRun and turns what that object
 * signals into entry states, reports and the batch's own signals. Two numberings meet here: the
 * array counts its own molecules, and m_indices maps each of them to its entry. A report waits in
 * m_reports until its molecule ends, and whatever is left there when the array ends is marked
 * failed. The batch ends once the array has ended and no obabel export is still running.
 */
#include "batch/cluster_batch_run.h"

#include "calc/run_verdict.h"
#include "calc/xtb_files.h"
#include "calc/xtb_output_reader.h"
#include "calc/xtb_preparation.h"
#include "cluster/cluster_array_run.h"
#include "tools/captured_process.h"
#include "tools/structure_export.h"

#include <QFileInfo>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// What goes up with a molecule: its structure, and the dynamics' settings for an MD.
QStringList uploaded_files(const RunRequest &request, const BatchEntry &entry)
{
    QStringList uploaded{QFileInfo(entry.molecule.xyz_file).fileName()};
    if (request.task == u"md"_s)
        uploaded << xtb_files::md_input;
    return uploaded;
}

} // namespace

ClusterBatchRun::ClusterBatchRun(RunRequest settings, QList<BatchEntry> entries,
    ClusterProfile profile, LoginRetries retries, QObject *parent)
    : BatchRun(parent)
    , m_settings(std::move(settings))
    , m_entries(std::move(entries))
    , m_profile(std::move(profile))
    , m_retries(std::move(retries))
{ }

ClusterBatchRun::~ClusterBatchRun() = default;

ClusterBatchRun::ClusterBatchRun(RunRequest settings, QList<BatchEntry> entries,
    ClusterProfile profile, BatchArray submitted, LoginRetries retries, QObject *parent)
    : ClusterBatchRun(
        std::move(settings), std::move(entries), std::move(profile), std::move(retries), parent)
{
    // Set in the body because a constructor that delegates to another cannot initialise members
    // itself.
    m_submitted = std::move(submitted);
}

void ClusterBatchRun::start()
{
    // take_up empties m_submitted, so this branch is taken once; a later start submits a new
    // array.
    if (m_submitted)
        return take_up();
    QList<ArrayMolecule> molecules;
    m_indices.clear();
    m_reports.clear();
    for (int index = 0; index < m_entries.size(); ++index) {
        BatchEntry &entry = m_entries[index];
        // A repeated start runs stopped entries again; those in any other state than Waiting are
        // passed over below and keep what they have.
        if (entry.state == BatchEntry::State::Stopped)
            entry.state = BatchEntry::State::Waiting;
        if (entry.state != BatchEntry::State::Waiting)
            continue;
        RunRequest request = m_settings;
        request.input = entry.molecule.xyz_file;
        const XtbPreparation prepared = prepare_xtb_run(request, entry.molecule.xyz_file);
        if (prepared.refusal) {
            entry.state = BatchEntry::State::Refused;
            entry.refusal = prepared.refusal;
            emit entry_changed(index);
            continue;
        }
        m_reports.insert(index, report_for(index, prepared.arguments));
        molecules << ArrayMolecule{
            entry.molecule.folder, uploaded_files(request, entry), prepared.arguments};
        // Appended in step with `molecules`: if entries 0 and 2 go up and 1 was refused, m_indices
        // is {0, 2} and the array's molecule 1 is entry 2.
        m_indices << index;
    }
    if (molecules.isEmpty()) {
        // Emitted from the event loop, so that start has returned before the batch ends.
        QTimer::singleShot(0, this, &ClusterBatchRun::ended);
        return;
    }
    m_array = new ClusterArrayRun(m_profile, molecules, m_retries, this);
    // Connected before follow starts the array. The indices go out with the job because a later
    // take-up needs them to match the array's molecules to entries again.
    connect(m_array, &ClusterArrayRun::submitted, this, [this](const ArrayJob &job) {
        emit array_submitted({job, m_indices});
    });
    follow();
}

// The array's molecules whose files are not back yet are followed again; the files of a
// molecule still waiting are not touched (its task may be reading them on the cluster).
void ClusterBatchRun::take_up()
{
    const BatchArray submitted = *std::exchange(m_submitted, std::nullopt);
    m_indices = submitted.entries;
    m_reports.clear();
    QList<ArrayMolecule> molecules;
    QList<int> back;
    for (int molecule = 0; molecule < m_indices.size(); ++molecule) {
        const int index = m_indices[molecule];
        BatchEntry &entry = m_entries[index];
        RunRequest request = m_settings;
        request.input = entry.molecule.xyz_file;
        const QStringList arguments = xtb_arguments(request, entry.molecule.xyz_file);
        molecules << ArrayMolecule{
            entry.molecule.folder, uploaded_files(request, entry), arguments};
        // A finished molecule stays in `molecules`, so that positions still match the submitted
        // array; `back` names it as done and it gets no report. With entries {0, 2, 5} and 2
        // finished, `back` is {1}.
        if (entry.finished()) {
            back << molecule;
            continue;
        }
        // Back to Waiting even if it was running before, so that the next running notice announces
        // its start to listeners again.
        entry.state = BatchEntry::State::Waiting;
        m_reports.insert(index, report_for(index, arguments));
    }
    m_array = new ClusterArrayRun(m_profile, molecules, submitted.job, back, m_retries, this);
    follow();
}

// The part common to a new array and one taken up again. The signals are connected before the
// array starts, so none sent while it starts is lost.
void ClusterBatchRun::follow()
{
    m_array_ended = false;
    connect(m_array, &ClusterArrayRun::notice, this, &ClusterBatchRun::notice);
    connect(m_array, &ClusterArrayRun::molecule_running, this, &ClusterBatchRun::molecule_running);
    connect(m_array, &ClusterArrayRun::molecule_ended, this, &ClusterBatchRun::molecule_ended);
    connect(m_array, &ClusterArrayRun::ended, this, &ClusterBatchRun::array_ended);
    const QDateTime now = QDateTime::currentDateTime();
    // A provisional start time, replaced in molecule_running; a molecule never seen running keeps
    // it.
    for (RunReport &report : m_reports)
        report.started = now;
    m_array->start();
}

RunReport ClusterBatchRun::report_for(int index, QStringList arguments) const
{
    const BatchEntry &entry = m_entries[index];
    RunReport report;
    report.request = m_settings;
    report.request.input = entry.molecule.xyz_file;
    report.xyz_file = entry.molecule.xyz_file;
    report.command = std::move(arguments);
    report.files = RunFiles(entry.molecule.folder, run_result_files());
    report.xtb_started = true;
    return report;
}

void ClusterBatchRun::stop()
{
    // m_array is null before start and again after array_ended, so a stop then does nothing, even
    // while an export is being written. Entries change only as the array reports its molecules'
    // ends.
    if (m_array)
        m_array->stop();
}

void ClusterBatchRun::molecule_running(int molecule)
{
    // An unknown position gives -1 and is ignored, as is a repeated notice for an entry already
    // running, which would otherwise reset its start time.
    const int index = m_indices.value(molecule, -1);
    if (index < 0 || m_entries[index].state == BatchEntry::State::Running)
        return;
    m_entries[index].state = BatchEntry::State::Running;
    m_reports[index].started = QDateTime::currentDateTime();
    emit molecule_started(index, m_reports[index]);
    emit entry_changed(index);
}

void ClusterBatchRun::molecule_ended(int molecule, const RunEnd &end, const QString &output)
{
    const int index = m_indices.value(molecule, -1);
    // Without a report the molecule has already ended, or had finished before the array was taken
    // up; a second end must not overwrite its result.
    if (index < 0 || !m_reports.contains(index))
        return;
    // Tells whether molecule_started has gone out for this molecule.
    const bool ran = m_entries[index].state == BatchEntry::State::Running;
    // Taken out of the hash, not copied: array_ended marks every entry still in it as failed.
    RunReport report = m_reports.take(index);
    XtbOutputReader reader;
    reader.feed_text(output);
    report.result = reader.result();
    report.verdict = run_verdict(end, report.result);
    BatchEntry &entry = m_entries[index];
    // A molecule stopped before its task ran is no run of its own.
    if (!ran && report.verdict.outcome == RunVerdict::Outcome::Stopped) {
        // Neither started nor finished is signalled, and the Stopped state lets a later start run
        // the molecule again.
        entry.state = BatchEntry::State::Stopped;
        emit entry_changed(index);
        return;
    }
    // The end can be the first thing heard of a task; listeners still get the start before the
    // finish.
    if (!ran)
        emit molecule_started(index, report);
    report.results = read_run_results(report.folder(), report.files);
    report.ended = QDateTime::currentDateTime();
    const QString format = m_settings.export_format;
    // The structure in the chosen format, as a calculation here writes it; the molecule has
    // finished once it is written.
    if (report.verdict.completed() && format != u"xyz"_s
        && report.files.written(xtb_files::optimised_structure)) {
        // obabel runs on after this method returns, so the count holds back the batch's end until
        // the structure is written.
        ++m_exporting;
        run_captured(this, u"obabel"_s, export_arguments(format), {}, report.folder(),
            [this, index, report](const CapturedRun &) {
                // How obabel ended is not looked at: the molecule's verdict rests on the xtb run
                // alone.
                --m_exporting;
                finish_molecule(index, report);
                // When the array ended first, the last export ends the batch, after its own
                // molecule has been finished.
                if (m_array_ended && m_exporting == 0)
                    emit ended();
            });
        return;
    }
    finish_molecule(index, report);
}

void ClusterBatchRun::finish_molecule(int index, const RunReport &report)
{
    BatchEntry &entry = m_entries[index];
    entry.state = state_after(report.verdict);
    entry.verdict = report.verdict;
    entry.result = report.result;
    // xtb's own wall time is preferred, 12.5 s giving 12500 ms; without it, the span between the
    // start and end seen here stands in.
    entry.wall_ms = report.result.wall_seconds ? qint64(*report.result.wall_seconds * 1000)
                                               : report.started.msecsTo(report.ended);
    emit molecule_finished(index, report);
    emit entry_changed(index);
}

void ClusterBatchRun::array_ended(const QString &failure)
{
    if (!failure.isEmpty())
        emit notice(u"ERROR: "_s + failure + u'\n');
    // Whatever the array could not bring back ends here: failed with the array's reason.
    for (auto report = m_reports.cbegin(); report != m_reports.cend(); ++report) {
        BatchEntry &entry = m_entries[report.key()];
        entry.state = BatchEntry::State::Failed;
        entry.verdict
            = {RunVerdict::Outcome::Failed, {RunEnd::Kind::Failed, -1, false, failure, {}}};
        emit entry_changed(report.key());
    }
    m_reports.clear();
    // The array is still inside its own signal.
    std::exchange(m_array, nullptr)->deleteLater();
    // With exports still under way, `ended` is left to the last of their callbacks.
    m_array_ended = true;
    if (m_exporting == 0)
        emit ended();
}
