#pragma once

#include "history/history_store.h"

#include <QVariantList>

// The part of a statement on the runs table that picks and orders the runs of a list.
struct RunSelection
{
    QString where; // " WHERE …", or empty for all runs
    QString order; // " ORDER BY …"
    QVariantList values; // for the placeholders of `where`
};

RunSelection run_selection(const RunListQuery &query);
