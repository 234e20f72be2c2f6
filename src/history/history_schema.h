#pragma once

#include "history/store_error.h"

#include <QSqlDatabase>

// The version of the store's tables that this program writes, kept in the file's user_version.
int latest_schema_version();

// Brings the tables of a store at `version` (at most the latest) to the latest, one step at a
// time, each step in one transaction with its version number, so that a step is never half done.
StoreError migrate(const QSqlDatabase &db, int version);
