#pragma once

#include "calc/run_report.h"
#include "history/run_record.h"

// A run's record made from its report, and the request kept in a record made whole again.

// The record when xtb is about to start: the request, the structure xtb got and where it runs.
RunRecord record_at_start(const RunReport &report);

// The record brought to the run's end: outcome, exit status, xtb's figures, the files the run
// wrote (an MD's trajectory with them) and the optimised structure. The verdict's words and the
// pane are the window's to add.
void complete_record(RunRecord &record, const RunReport &report);

// The request to start the recorded calculation again.
RunRequest run_request(const RecordedRequest &request);
