/*
 * Looks profiles up by name and keeps them in the program's INI file. IniProfileStore serves reads
 * from the list in m_profiles, while put and remove load the list afresh, change it and hand it to
 * save, which replaces both the copy in memory and the stored one.
 */
#include "cluster/profile_store.h"

#include "cluster/program_settings.h"

std::optional<ClusterProfile> ProfileStore::find(const QString &name) const
{
    for (const ClusterProfile &profile : profiles()) {
        if (profile.name == name)
            return profile;
    }
    return std::nullopt;
}

QStringList ProfileStore::names() const
{
    QStringList names;
    for (const ClusterProfile &profile : profiles())
        names << profile.name;
    return names;
}

IniProfileStore::IniProfileStore(QObject *parent)
    : ProfileStore(parent)
{
    ProgramSettings settings;
    m_profiles = load_cluster_profiles(settings);
}

// A replaced profile keeps its place in the list, also under a new name. An empty `old_name`, or
// one no longer in the file, adds the profile at the end.
bool IniProfileStore::put(const QString &old_name, const ClusterProfile &profile)
{
    ProgramSettings settings;
    QList<ClusterProfile> profiles = load_cluster_profiles(settings);
    const auto kept = std::find_if(profiles.begin(), profiles.end(),
        [&](const ClusterProfile &known) { return known.name == old_name; });
    if (old_name.isEmpty() || kept == profiles.end())
        profiles << profile;
    else
        *kept = profile;
    return save(profiles);
}

bool IniProfileStore::remove(const QString &name)
{
    ProgramSettings settings;
    QList<ClusterProfile> profiles = load_cluster_profiles(settings);
    // A job submitted with the profile keeps its own copy in the followed list.
    profiles.removeIf([&](const ClusterProfile &profile) { return profile.name == name; });
    return save(profiles);
}

QString IniProfileStore::location() const
{
    return ProgramSettings().fileName();
}

bool IniProfileStore::save(QList<ClusterProfile> profiles)
{
    // The list is replaced before `changed` is emitted, so that receivers read the new one. sync()
    // writes at once, which lets status() tell of a failed write.
    m_profiles = std::move(profiles);
    ProgramSettings settings;
    save_cluster_profiles(settings, m_profiles);
    settings.sync();
    emit changed();
    return settings.status() == QSettings::NoError;
}
