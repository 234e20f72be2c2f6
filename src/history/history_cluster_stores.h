#pragma once

#include "cluster/followed_job_store.h"
#include "cluster/profile_store.h"
#include "history/store_error.h"

#include <memory>

class HistoryStore;

// The cluster profiles in the history store, a row each: a change touches its own profile only,
// so two windows never undo each other's, and each window sees the other's changes.
class HistoryProfileStore final : public ProfileStore
{
    Q_OBJECT

public:
    explicit HistoryProfileStore(HistoryStore &store, QObject *parent = nullptr);

    QList<ClusterProfile> profiles() const override { return m_profiles; }
    bool put(const QString &old_name, const ClusterProfile &profile) override;
    bool remove(const QString &name) override;
    QString location() const override;

private:
    void read();

    HistoryStore &m_store;
    QList<ClusterProfile> m_profiles;
};

// The followed cluster jobs in the history store, a row each, seen by every window.
class HistoryFollowedJobStore final : public FollowedJobStore
{
    Q_OBJECT

public:
    explicit HistoryFollowedJobStore(HistoryStore &store, QObject *parent = nullptr);

    QList<FollowedJob> jobs() const override { return m_jobs; }
    void add(const FollowedJob &job) override;
    void request_stop(const QString &job_folder) override;
    void remove(const QString &job_folder) override;

signals:
    // A change the store could not keep.
    void failed(const StoreError &error);

private:
    void read();

    HistoryStore &m_store;
    QList<FollowedJob> m_jobs;
};

// Where the window keeps cluster profiles and followed jobs: in the history store, which takes
// over the settings file's entries once, or, when the store cannot be written, in the settings
// file as before.
struct ClusterStores
{
    explicit ClusterStores(HistoryStore &history);

    std::unique_ptr<ProfileStore> profiles;
    std::unique_ptr<FollowedJobStore> jobs;
    StoreError takeover_error; // why the settings file's entries could not be taken over
};
