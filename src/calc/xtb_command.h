#pragma once

#include <QStringList>

// The run settings as the user typed them; each text is passed on as is unless noted.
struct XtbSettings
{
    QString xyz_file, method, task, convergence, charge, spin, solvent, custom_params;
    bool molden = false;
};

// Where building stopped. The caller must act in this order, because writing md.inp happens
// between the method check and the multiplicity check: UnknownMethod is reported before
// md.inp is written; SpinNotWhole / CustomNotSplittable end silently after it.
enum class CommandEnd { Complete, UnknownMethod, SpinNotWhole, CustomNotSplittable };

struct XtbCommand
{
    QStringList arguments; // up to where building stopped when `end` is not Complete
    CommandEnd end = CommandEnd::Complete;
};

// The argument vector of xtb for these settings, beginning with "xtb" and the XYZ file.
XtbCommand build_xtb_command(const XtbSettings &settings);
