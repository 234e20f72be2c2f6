#pragma once

#include "batch/batch_plan.h"
#include "calc/run_verdict.h"
#include "calc/session_note.h"
#include "calc/xtb_output.h"

#include <optional>

// Where one molecule of a batch stands, and what came of it: a row of the batch's table.
struct BatchEntry
{
    enum class State { Waiting, Running, Done, NotConverged, Failed, Refused, Stopped };

    BatchMolecule molecule;
    QString formula; // of the molecule as prepared
    State state = State::Waiting;
    // Refused: the session's reason, or none when the preparation refused it (molecule.refusal).
    std::optional<SessionNote> refusal;
    RunVerdict verdict; // once it has run
    XtbResult result;
    qint64 wall_ms = 0;

    bool finished() const;
};

// Ended one way or another: a batch continued later runs only those that have not.
bool is_finished(BatchEntry::State state);

// The entries of a prepared set, all waiting except those the preparation refused.
QList<BatchEntry> batch_entries(const QList<BatchMolecule> &molecules);

// The entry's state after its calculation ended with this report's verdict.
BatchEntry::State state_after(const RunVerdict &verdict);
