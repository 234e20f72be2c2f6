/*
 * Chooses the kind of run from the settings' place: an empty one means this computer, another is
 * looked up by name among the cluster profiles at each call. The store is held by reference and
 * must outlive this object.
 */
#include "batch/batch_places.h"

#include "batch/cluster_batch_run.h"
#include "batch/local_batch_run.h"
#include "cluster/profile_store.h"

BatchPlaces::BatchPlaces(const ProfileStore &profiles, LoginRetries::Pauses login_pauses)
    : m_profiles(profiles)
    , m_login_pauses(std::move(login_pauses))
{ }

BatchRun *BatchPlaces::make(const RunRequest &settings, const QList<BatchEntry> &entries,
    int parallel, const std::optional<BatchArray> &submitted, QObject *parent) const
{
    if (settings.place.isEmpty())
        return new LocalBatchRun(settings, entries, parallel, parent);
    for (const ClusterProfile &profile : m_profiles.profiles()) {
        if (profile.name != settings.place)
            continue;
        // With an array submitted earlier, the run receives it too, and so can follow it instead
        // of submitting again.
        if (submitted)
            return new ClusterBatchRun(
                settings, entries, profile, *submitted, LoginRetries(m_login_pauses), parent);
        return new ClusterBatchRun(
            settings, entries, profile, LoginRetries(m_login_pauses), parent);
    }
    return nullptr;
}
