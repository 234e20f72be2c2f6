#pragma once

#include "calc/run_request.h"
#include "calc/session_note.h"

#include <QStringList>
#include <optional>

// What a structure needs before xtb may run on it with a request's settings: xtb's argument
// vector, md.inp written for an MD, the checks on the structure, and an earlier molecule's
// GFN-FF topology removed. Shared by a single calculation and a batch's molecules.
struct XtbPreparation
{
    // What the preparation did, in order, for the pane (md.inp written, a topology removed).
    QList<SessionNote> notes;
    // Why xtb may not run; then `arguments` is empty.
    std::optional<SessionNote> refusal;
    QStringList arguments; // "xtb", the XYZ file, the options
};

XtbPreparation prepare_xtb_run(const RunRequest &request, const QString &xyz_file);

// xtb's argument vector for the request alone, for a run that was prepared earlier; empty when
// the settings make none.
QStringList xtb_arguments(const RunRequest &request, const QString &xyz_file);
