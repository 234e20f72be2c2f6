#pragma once

#include <QString>

// Everything a calculation needs to start, as the user set it: a plain value that can be queued,
// kept and started again. Each text is passed on as typed.
struct RunRequest
{
    QString input; // the structure file as chosen; converted to XYZ when it is not one
    QString method = QStringLiteral("gfn2-xtb");
    QString task = QStringLiteral("opt");
    QString charge = QStringLiteral("0");
    QString multiplicity = QStringLiteral("1");
    QString solvent = QStringLiteral("none");
    QString convergence = QStringLiteral("normal");
    bool molden = false;
    QString export_format = QStringLiteral("xyz");
    QString extra_arguments;
    QString md_text; // written to md.inp for the task md
    QString place; // empty: here; otherwise the name of the cluster profile to run on

    bool operator==(const RunRequest &) const = default;
};

// A cluster job submitted earlier, to be followed to its end and its files fetched, as a run.
struct JobTakeUp
{
    QString job_folder; // the followed job's key
    QString title; // how the user knows the job
    QString input_folder; // where its results go

    bool operator==(const JobTakeUp &) const = default;
};
