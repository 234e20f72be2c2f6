/*
 * Fills a RunRecord in two steps from a RunReport, and copies a recorded request back into a
 * RunRequest. The start step takes over the request and derives formula and atom count from the
 * structure file; the completion step works on that same record and replaces outcome, figures and
 * files while leaving those two alone. Structure texts are read from disk at the moment of each
 * call, so the run's files must still be in place then.
 */
#include "history/report_record.h"

#include "calc/xtb_files.h"
#include "chem/formula.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A file that cannot be opened gives empty bytes, just as an empty file does, so callers see no
// error.
QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

RunRecord record_at_start(const RunReport &report)
{
    RunRecord record;
    const RunRequest &asked = report.request;
    RecordedRequest &request = record.request;
    request.input_file = asked.input;
    request.method = asked.method;
    request.task = asked.task;
    request.charge = asked.charge;
    request.multiplicity = asked.multiplicity;
    request.solvent = asked.solvent;
    request.convergence = asked.convergence;
    request.molden = asked.molden;
    request.export_format = asked.export_format;
    request.extra_arguments = asked.extra_arguments;
    request.md_text = asked.md_text;
    request.cluster_profile = asked.place;
    request.command = report.command;
    request.job_id = report.job_id;

    const QByteArray structure = file_bytes(report.xyz_file);
    record.input_structure = QString::fromUtf8(structure);
    const XyzRead read = read_xyz(structure);
    // The first frame may be used only after a read without error; otherwise the formula stays
    // empty and the atom count 0, while the structure's text is kept all the same.
    if (read.error.isEmpty()) {
        const Molecule &molecule = read.frames.constFirst().molecule;
        record.formula = hill_formula(molecule);
        record.atom_count = int(molecule.atoms.size());
    }
    record.started = report.started;
    record.run_folder = report.folder();
    return record;
}

void complete_record(RunRecord &record, const RunReport &report)
{
    const RunVerdict &verdict = report.verdict;
    record.outcome = recorded_outcome(verdict.outcome);
    // A stopped xtb's status comes after its verdict, and says nothing the verdict does not.
    record.exit_status.reset();
    // For a stopped run, or an end of another kind than Exited, the status stays absent even if
    // the record held one before.
    if (verdict.outcome != RunVerdict::Outcome::Stopped && verdict.end.kind == RunEnd::Kind::Exited)
        record.exit_status = verdict.end.exit_code;
    record.figures = run_figures(report.result);
    record.ended = report.ended;
    record.run_folder = report.folder();
    // An empty id in the report keeps the one already recorded.
    if (!report.job_id.isEmpty())
        record.request.job_id = report.job_id;

    // Emptied first, so that completing a record again does not list its files twice.
    record.files.clear();
    for (const RunFiles::File &file : report.files.written_files())
        record.files << RecordedFile{file.name, file.size, file.modified};
    // xtb begins its trajectory anew when it states the MD's settings: from then on it is this
    // run's, even where its size and time happen to match the file before.
    const QFileInfo trajectory(QDir(report.folder()).filePath(xtb_files::trajectory));
    // Added by hand only when written() does not count the trajectory, so that it is not listed
    // twice.
    if (report.result.md_setup && trajectory.exists()
        && !report.files.written(xtb_files::trajectory))
        record.files << RecordedFile{
            trajectory.fileName(), trajectory.size(), trajectory.lastModified()};

    // Cleared even when this run wrote no optimised structure, so that an earlier text does not
    // pass for its result.
    record.optimised_structure.clear();
    if (report.files.written(xtb_files::optimised_structure)) {
        record.optimised_structure = QString::fromUtf8(
            file_bytes(QDir(report.folder()).filePath(xtb_files::optimised_structure)));
    }
}

// The recorded command and job id are not carried over; the new request holds the settings alone.
RunRequest run_request(const RecordedRequest &recorded)
{
    RunRequest request;
    request.input = recorded.input_file;
    request.method = recorded.method;
    request.task = recorded.task;
    request.charge = recorded.charge;
    request.multiplicity = recorded.multiplicity;
    request.solvent = recorded.solvent;
    request.convergence = recorded.convergence;
    request.molden = recorded.molden;
    request.export_format = recorded.export_format;
    request.extra_arguments = recorded.extra_arguments;
    request.md_text = recorded.md_text;
    request.place = recorded.cluster_profile;
    return request;
}
