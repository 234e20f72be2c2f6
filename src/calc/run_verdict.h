#pragma once

#include "calc/xtb_output.h"
#include "calc/xtb_run.h"

#include <QStringList>

// The last word on a run: what the pane, the status text and the summary say once xtb has ended.
struct RunVerdict
{
    enum class Outcome { Completed, NotConverged, Failed, Stopped };

    Outcome outcome = Outcome::Completed;
    QString headline; // a short phrase for the summary and the result tab's title
    QStringList notes; // each warning or error sentence, without "WARNING: " and line end
    // Shown after xtb's own lines: the warnings and "\n计算完成！\n" (the about text and the
    // export follow it), or the error report. Empty after a stop, which was reported at the press.
    QString pane;
    QString status;
    QString export_note; // follows the exported file's name: "（未收敛）" or nothing
};

// The verdict from how the run ended and what xtb printed. A stop that xtb obeyed is a stop,
// whatever its exit status; a negative exit code is the signal that ended xtb. A cluster job
// that Slurm ended otherwise than COMPLETED never counts as done, whatever its exit status
// (a job cancelled while it waited has none but 0), and Slurm's reason leads the report.
RunVerdict run_verdict(const RunEnd &end, const XtbResult &result);

// What a scheduler's final job state means, in a few words ("超出时间限制" for TIMEOUT); empty
// for states it does not know.
QString scheduler_state_words(const QString &state);
