#pragma once

#include "calc/run_results.h"
#include "chem/trajectory_file.h"
#include "history/history_store.h"
#include "window/verdict_words.h"

// A run from the history as the result views show it: what the store kept (its verdict, figures,
// input and optimised structures) and what its folder still holds of its own. A file that has
// changed or gone since the run (its size or time differ from the record) is not this run's any
// more and is left out, and the line above the views says so.
struct RecordedRun
{
    QString origin; // the line above the views: which run, and the files left out
    VerdictWords verdict;
    XtbResult result;
    QString input_name;
    StructureRead input;
    RunResults files;
    TrajectoryFile trajectory; // an MD's xtb.trj, when it is still this run's
};

StoreAnswer<RecordedRun> open_recorded_run(const HistoryStore &store, qint64 id);

// The structure file to start a recorded run again from: its input file while that still holds
// what xtb got, else the recorded structure written into `folder` (named after the input and the
// record). `note` says what was done, for the pane; empty when the input file is used as it is.
struct ReusedInput
{
    QString path; // empty when there is nothing to start from
    QString note;
};
ReusedInput reused_input(const RunRecord &run, qint64 id, const QString &folder);
