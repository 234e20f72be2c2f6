#pragma once

#include "history/run_record.h"
#include "history/store_error.h"

#include <QString>

class HistoryStore;

// The history's sentences: how its file opened, why a change was not kept, and a run's outcome.

// The system's or the database's reason for a failed call on the store, in a few words.
QString store_reason(const StoreError &error);

// The pane's lines on how the history's file opened; empty when it opened as it should.
// `settings_file`: where profiles and followed jobs are kept instead when the history cannot.
QString store_state_words(const HistoryStore &store, const QString &settings_file);

// One pane line on a change of the history that was not kept.
QString record_failure_words(const HistoryStore &store, const StoreError &error);

// The outcome of a run as its list shows it, where no verdict was recorded yet.
QString outcome_words(RunOutcome outcome);
