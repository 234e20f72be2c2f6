#pragma once

#include "calc/calculation_run.h"
#include "calc/xtb_output.h"

#include <QString>

// The last word on a run, as a value: how it came out and how it ended. The window turns it,
// with what xtb's output said, into the user's sentences.
struct RunVerdict
{
    // OutOfReach: a cluster job whose end was not seen, neither failed nor done.
    enum class Outcome { Completed, NotConverged, Failed, Stopped, OutOfReach };

    Outcome outcome = Outcome::Completed;
    RunEnd end;

    // Only a completed run has a structure worth exporting.
    bool completed() const
    {
        return outcome == Outcome::Completed || outcome == Outcome::NotConverged;
    }
    // The verdict on a run that the user stopped while it ran.
    static RunVerdict stopped();
};

// The verdict from how the run ended and what xtb printed. A stop that xtb obeyed is a stop,
// whatever its exit status; a negative exit code is the signal that ended xtb. A cluster job
// that Slurm ended otherwise than COMPLETED never counts as done, whatever its exit status
// (a job cancelled while it waited has none but 0).
RunVerdict run_verdict(const RunEnd &end, const XtbResult &result);

// What a scheduler's final job state means, in a few words ("超出时间限制" for TIMEOUT); empty
// for states it does not know.
QString scheduler_state_words(const QString &state);
