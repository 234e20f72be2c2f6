#pragma once

#include "cluster/cluster_profile.h"

#include <QList>
#include <QObject>
#include <optional>

// The cluster profiles kept between program runs. Each change is one profile; `changed` follows
// every change this object made.
class ProfileStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<ClusterProfile> profiles() const = 0;
    // Adds `profile`, or replaces the one named `old_name`. False when it could not be kept.
    virtual bool put(const QString &old_name, const ClusterProfile &profile) = 0;
    virtual bool remove(const QString &name) = 0;
    // Where the profiles are kept, for a message when they cannot be.
    virtual QString location() const = 0;

    std::optional<ClusterProfile> find(const QString &name) const;
    QStringList names() const;

signals:
    void changed();
};

// The profiles in the program's INI file. A change re-reads the file first, so another window's
// profiles saved since are kept.
class IniProfileStore final : public ProfileStore
{
    Q_OBJECT

public:
    explicit IniProfileStore(QObject *parent = nullptr);

    QList<ClusterProfile> profiles() const override { return m_profiles; }
    bool put(const QString &old_name, const ClusterProfile &profile) override;
    bool remove(const QString &name) override;
    QString location() const override;

private:
    bool save(QList<ClusterProfile> profiles);

    QList<ClusterProfile> m_profiles;
};
