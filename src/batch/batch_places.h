#pragma once

#include "batch/batch_run.h"
#include "calc/run_request.h"
#include "cluster/login_retries.h"

#include <optional>

class ProfileStore;

// Makes the run of a batch where its settings say: here, `parallel` molecules at once, or as one
// job array on the cluster profile that `settings.place` names, or following the array `submitted`
// there earlier. Nothing when that profile is gone.
class BatchPlaces
{
public:
    BatchPlaces(const ProfileStore &profiles, LoginRetries::Pauses login_pauses);

    BatchRun *make(const RunRequest &settings, const QList<BatchEntry> &entries, int parallel,
        const std::optional<BatchArray> &submitted, QObject *parent) const;

private:
    const ProfileStore &m_profiles;
    LoginRetries::Pauses m_login_pauses;
};
