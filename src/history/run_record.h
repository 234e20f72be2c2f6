#pragma once

#include "calc/run_verdict.h"
#include "calc/xtb_output.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Where a run stands, or how it ended, as the history keeps it.
enum class RunOutcome {
    Running,
    Completed,
    NotConverged,
    Failed,
    Stopped,
    Interrupted, // the program that ran it ended without recording its end
    // A cluster job's steps before its end is known.
    Submitted, // handed to sbatch
    Queued, // waiting in the cluster's queue
    Fetched, // its files are back here, its verdict not yet recorded
    OutOfReach, // its login node stopped answering while it ran; it stays followed
};

// The outcome that a run's verdict gives.
RunOutcome recorded_outcome(RunVerdict::Outcome outcome);

// Everything needed to start the calculation again as it was started.
struct RecordedRequest
{
    QString input_file; // the file the user chose, with its folder
    QString method, task, charge, multiplicity, solvent, convergence;
    bool molden = false;
    QString export_format;
    QString extra_arguments; // as typed
    QString md_text; // md.inp's text for an MD task
    QString cluster_profile; // the profile's name; empty when the run was here
    QStringList command; // xtb's argument vector
    QString job_id; // the cluster's job id; empty here

    friend bool operator==(const RecordedRequest &, const RecordedRequest &) = default;
};

// xtb's figures from a run's output; absent when the output did not give them.
struct RunFigures
{
    std::optional<double> total_energy; // Eh
    std::optional<double> gradient_norm; // Eh/bohr
    std::optional<double> homo_lumo_gap; // eV
    std::optional<bool> optimisation_converged; // absent without an optimisation
    std::optional<int> optimisation_cycles;
    std::optional<double> zero_point_energy; // Eh
    std::optional<double> enthalpy; // Eh
    std::optional<double> free_energy; // Eh
    std::optional<int> imaginary_count;
    std::optional<double> lowest_wavenumber; // cm⁻¹, negative for an imaginary mode
    std::optional<double> md_mean_temperature; // K, over the whole run
    std::optional<double> md_target_temperature; // K
    std::optional<double> md_simulated_ps; // the time of the last step xtb reported
    std::optional<double> md_planned_ps;
    std::optional<double> wall_seconds; // xtb's own count

    friend bool operator==(const RunFigures &, const RunFigures &) = default;
};

// The figures that xtb's output gave.
RunFigures run_figures(const XtbResult &result);
// The figures as xtb's result again, for the views that show one; what the figures do not keep
// (the warnings, each cycle) stays empty.
XtbResult xtb_result(const RunFigures &figures);

// A file as the run left it: a later change in size or time means it is no longer this run's.
struct RecordedFile
{
    QString name; // within the run folder
    qint64 size = 0;
    QDateTime modified;

    friend bool operator==(const RecordedFile &, const RecordedFile &) = default;
};

// One run as the history keeps it: recorded when xtb starts, completed when it ends.
struct RunRecord
{
    RecordedRequest request;
    QString input_structure; // the XYZ text xtb got
    QString formula;
    int atom_count = 0;
    RunOutcome outcome = RunOutcome::Running;
    QString verdict_text; // the verdict's headline
    std::optional<int> exit_status; // negative: the signal that ended xtb
    RunFigures figures;
    QDateTime started; // a record without it is refused
    QDateTime ended; // null until the run has ended
    QString run_folder;
    QList<RecordedFile> files; // those the run wrote
    QString optimised_structure; // XYZ text
    QString pane_text;
    std::optional<qint64> batch_id;

    friend bool operator==(const RunRecord &, const RunRecord &) = default;
};

// A run with the key the store gave it.
struct StoredRun
{
    qint64 id = 0;
    RunRecord record;
};
