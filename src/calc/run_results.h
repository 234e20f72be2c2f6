#pragma once

#include "calc/run_files.h"
#include "calc/xtb_output.h"
#include "chem/bond_orders.h"
#include "chem/normal_modes.h"
#include "chem/trajectory_file.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// xtb's files that tell of a run's molecule: the names a run's snapshot of its folder holds.
QStringList run_result_files();

// What a run's files show of its molecule. Each comes from a file the run itself wrote; a file
// left by an earlier run in the same folder adds nothing.
struct RunResults
{
    std::optional<Molecule> optimised; // xtbopt.xyz
    TrajectoryFile optimisation_path; // xtbopt.log, a frame per cycle
    QList<NormalMode> modes; // vibspectrum, each with its displacements from g98.out
    Molecule vibrating; // the structure the modes of g98.out move; empty without g98.out
    QString displaced_structure; // the path of xtbhess.xyz: the structure moved along an
                                 // imaginary mode, a starting point for a new optimisation
    QList<double> charges; // charges: one per atom of the run's last structure
    QList<BondOrder> bond_orders; // wbo
    QString molden; // the path of molden.input: the orbitals, when asked for
    QStringList problems; // "<file>：<why it could not be read>" for each file that failed
};

RunResults read_run_results(const QString &folder, const RunFiles &written);
// The same, with `own` telling which of the folder's files are the run's (a recorded run's files
// that are still as it left them).
RunResults read_run_results(
    const QString &folder, const std::function<bool(const QString &name)> &own);

// The cycles an optimisation went through, counted once for the summary and the player alike:
// the frames of its path when the run wrote one (a stop may cut xtb's output short of the cycle
// its log already holds), else the cycles of xtb's output.
int optimisation_cycles(const XtbResult &result, const RunResults &files);

// The structure of an XYZ file chosen as input: its first frame, or why it cannot be read.
struct StructureRead
{
    std::optional<Molecule> molecule;
    QString error;
};
StructureRead read_structure(const QString &xyz_path);
