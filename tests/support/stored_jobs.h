#pragma once

#include "history/history_store.h"

// The followed cluster jobs that the history at `path` keeps, as another window reads them.
inline QList<FollowedJob> followed_jobs_in(const QString &path)
{
    const HistoryStore store(path);
    QList<FollowedJob> jobs;
    for (const StoredJob &stored : store.followed_jobs().value)
        jobs << stored.job;
    return jobs;
}
