#pragma once

#include "history/run_record.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

// How a RunRecord lies in the runs table. Its texts and files lie in tables of their own.

// The runs table's columns that a record fills, in the order of run_values().
const QStringList &run_columns();
// The record's values for those columns.
QVariantList run_values(const RunRecord &run);
// The record in a row whose columns from `first` on are run_columns(); its texts and files are
// left empty.
RunRecord run_from_row(const QSqlQuery &row, int first);

// The outcome as the store writes it.
QString outcome_key(RunOutcome outcome);

// A text as the store writes it: its text columns hold empty texts, where a null text would be
// written as NULL.
QString stored_text(const QString &text);

// A list of texts in one column, and back.
QString text_list(const QStringList &texts);
QStringList texts_of(const QString &list);

// Times as the store writes them (milliseconds since 1970, UTC; null for a null time), and back.
QVariant time_value(const QDateTime &time);
QDateTime time_of(const QVariant &value);
