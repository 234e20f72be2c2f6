#pragma once

#include "calc/run_verdict.h"

#include <QStringList>

// What the pane, the status text and the summary say of a run's verdict.
struct VerdictWords
{
    QString headline; // a short phrase for the summary and the result tab's title
    QStringList notes; // each warning or error sentence, without "WARNING: " and line end
    // Shown after xtb's own lines: the warnings and "\n计算完成！\n" (the about text and the
    // export follow it), or the error report. Empty after a stop, which was reported at the press.
    QString pane;
    QString status;
    QString export_note; // follows the exported file's name: "（未收敛）" or nothing
};

VerdictWords verdict_words(const RunVerdict &verdict, const XtbResult &result);
