/*
 * Brings the molecules of one ended task home in two stages. One request reads all exit records
 * and outputs and fills m_waiting with a verdict for each molecule; fetch_next() and fetched()
 * then take turns, copying the files of the front entry and announcing it, until the queue is
 * empty or a fetch fails.
 */
#include "cluster/array_task_collect.h"

#include "calc/output_lines.h"
#include "cluster/followed_jobs.h"
#include "cluster/job_end.h"
#include "cluster/job_folder.h"
#include "cluster/result_fetch.h"
#include "cluster/slurm_answers.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QStringList folders_of(const QList<int> &molecules)
{
    QStringList folders;
    for (const int index : molecules)
        folders << array_molecule_folder(index);
    return folders;
}

QString decoded(const QByteArray &output)
{
    OutputLineDecoder decoder;
    return decoder.take_lines(output) + decoder.finish();
}

} // namespace

ArrayTaskCollect::ArrayTaskCollect(JobHost &host, QString job_folder, EndedTask task,
    QList<ArrayMolecule> molecules, bool stop_requested, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_job_folder(std::move(job_folder))
    , m_task(std::move(task))
    , m_molecules(std::move(molecules))
    , m_stop_requested(stop_requested)
{ }

ArrayTaskCollect::~ArrayTaskCollect() = default;

void ArrayTaskCollect::start()
{
    // Read after Slurm said the task ended: each record and output is complete.
    m_host.read_molecules(m_job_folder, folders_of(m_task.molecules),
        [this](const JobHost::MoleculeRecords &records) { take_records(records); });
}

void ArrayTaskCollect::take_records(const JobHost::MoleculeRecords &records)
{
    // The only failure that can be passed on as unreachable, since no files have been copied yet.
    if (!records.error.isEmpty())
        return emit done(records.error, records.unreachable);
    for (qsizetype i = 0; i < m_task.molecules.size(); ++i) {
        // Answers match the task's molecules by position; value() gives empty bytes where an
        // answer is absent.
        const QString output = decoded(records.outputs.value(i));
        m_waiting.append(
            {m_task.molecules[i], molecule_end(records.exit_records.value(i), output), output});
    }
    fetch_next();
}

RunEnd ArrayTaskCollect::molecule_end(const QByteArray &exit_record, const QString &output) const
{
    const std::optional<int> exit_code = parse_exit_record(exit_record);
    // A molecule whose turn never came in a cancelled task ran nothing: it is stopped, not
    // failed.
    if (m_stop_requested && !exit_code && output.isEmpty())
        return {RunEnd::Kind::Exited, -1, true, {}, m_task.state};
    return cluster_job_end(
        {m_task.job_id, exit_code, m_task.state, says_normal_end(output), m_stop_requested});
}

void ArrayTaskCollect::fetch_next()
{
    if (m_waiting.isEmpty())
        return emit done({}, false);
    // The index counts over the whole array, so it looks up m_molecules directly, not by position
    // within the task.
    const ArrayMolecule &molecule = m_molecules.at(m_waiting.constFirst().index);
    const FollowedJob job{{}, m_task.job_id,
        m_job_folder + u'/' + array_molecule_folder(m_waiting.constFirst().index),
        molecule.local_folder, molecule.uploaded, m_stop_requested};
    // After a stop, a job folder "runs/x" puts the files into "x" below the molecule's own folder.
    const QString folder = m_stop_requested
        ? QDir(molecule.local_folder).filePath(QFileInfo(m_job_folder).fileName())
        : molecule.local_folder;
    m_fetch = new ResultFetch(m_host, job, folder, this);
    connect(m_fetch, &ResultFetch::notice, this, &ArrayTaskCollect::notice);
    connect(m_fetch, &ResultFetch::done, this, &ArrayTaskCollect::fetched);
    m_fetch->start();
}

void ArrayTaskCollect::fetched(const QString &error)
{
    // The fetch is still inside its own signal.
    std::exchange(m_fetch, nullptr)->deleteLater();
    // The failed molecule and those behind it are not announced; the ones before it already were.
    if (!error.isEmpty())
        return emit done(error, false);
    // Taken off the queue only once its files are here, so the front entry is the one being
    // fetched throughout.
    const Collected molecule = m_waiting.takeFirst();
    emit molecule_ended(molecule.index, molecule.end, molecule.output);
    fetch_next();
}
