#pragma once

#include "calc/calculation_run.h"
#include "cluster/array_molecule.h"
#include "cluster/job_host.h"

#include <QList>
#include <QObject>

class ResultFetch;

// A job array's task that Slurm has ended.
struct EndedTask
{
    QString job_id; // "array_task", as Slurm names the task
    QString state; // Slurm's final state; empty when Slurm no longer knew the task
    QList<int> molecules; // the indices of its molecules still to bring back
};

// The molecules of one ended task brought back: their exit records and outputs read in one go,
// then their files fetched one molecule after another by ResultFetch, each into its own folder
// here, or once the array was stopped into a subfolder named after the array's job folder.
// Destroying the object stops the fetch and leaves nothing of it here.
class ArrayTaskCollect final : public QObject
{
    Q_OBJECT

public:
    ArrayTaskCollect(JobHost &host, QString job_folder, EndedTask task,
        QList<ArrayMolecule> molecules, bool stop_requested, QObject *parent = nullptr);
    ~ArrayTaskCollect() override;

    void start();

signals:
    void notice(const QString &text);
    // A molecule's files are back; `output` is xtb's whole output for it.
    void molecule_ended(int index, const RunEnd &end, const QString &output);
    // Every molecule is back when `error` is empty. `unreachable`: the login node did not answer
    // before any was fetched, so the task may be collected again later.
    void done(const QString &error, bool unreachable);

private:
    struct Collected
    {
        int index;
        RunEnd end;
        QString output;
    };

    void take_records(const JobHost::MoleculeRecords &records);
    RunEnd molecule_end(const QByteArray &exit_record, const QString &output) const;
    void fetch_next();
    void fetched(const QString &error);

    JobHost &m_host;
    QString m_job_folder;
    EndedTask m_task;
    QList<ArrayMolecule> m_molecules; // by index in the array
    bool m_stop_requested;
    QList<Collected> m_waiting; // read, not yet fetched
    ResultFetch *m_fetch = nullptr;
};
