/*
 * Carries a profile request from the row to the dialog and on to the store. The three request
 * signals lead to the dialog or straight to the store, while the box is filled from the store's
 * names alone, first on construction and then at each changed signal. No profile is cached here,
 * so every action starts from what the box and the store say at that moment.
 */
#include "window/cluster_profile_actions.h"

#include "cluster/profile_store.h"
#include "tools/tr.h"
#include "window/dialogs.h"
#include "window/run_location_box.h"
#include "window/run_location_row.h"

#include <QDir>

using namespace Qt::StringLiterals;

ClusterProfileActions::ClusterProfileActions(
    RunLocationRow &row, ProfileStore &store, Dialogs &dialogs, QObject *parent)
    : QObject(parent)
    , m_row(row)
    , m_store(store)
    , m_dialogs(dialogs)
{
    connect(
        &row, &RunLocationRow::new_profile_requested, this, &ClusterProfileActions::make_profile);
    connect(
        &row, &RunLocationRow::edit_profile_requested, this, &ClusterProfileActions::edit_profile);
    connect(&row, &RunLocationRow::delete_profile_requested, this,
        &ClusterProfileActions::delete_profile);
    connect(&store, &ProfileStore::changed, this, &ClusterProfileActions::show_profiles);
    // The changed signal covers later changes only, so the first fill is done by hand.
    show_profiles();
}

void ClusterProfileActions::make_profile()
{
    // Every stored name counts as taken for a new profile. An empty result leaves the store
    // untouched.
    const std::optional<ClusterProfile> made
        = m_dialogs.edit_cluster_profile(ClusterProfile(), m_store.names());
    if (made)
        keep({}, *made);
}

void ClusterProfileActions::edit_profile()
{
    const std::optional<QString> name = m_row.box()->profile_name();
    // Empty when the box has no profile chosen, or when the store does not find the name; both end
    // the edit quietly.
    const std::optional<ClusterProfile> profile = name ? m_store.find(*name) : std::nullopt;
    if (!profile)
        return;
    QStringList others = m_store.names();
    // The profile's own name must not count as taken, or saving it without a rename would be
    // refused. Editing "a" among "a" and "b" leaves only "b".
    others.removeAll(*name);
    if (const std::optional<ClusterProfile> edited
        = m_dialogs.edit_cluster_profile(*profile, others))
        keep(*name, *edited);
}

void ClusterProfileActions::delete_profile()
{
    const std::optional<QString> name = m_row.box()->profile_name();
    if (name && !m_store.remove(*name))
        report_failure();
}

void ClusterProfileActions::keep(const QString &old_name, const ClusterProfile &profile)
{
    if (!m_store.put(old_name, profile))
        report_failure();
    // Chooses by the new name, which after a rename differs from old_name.
    m_row.box()->choose(profile.name);
}

void ClusterProfileActions::show_profiles()
{
    m_row.box()->set_profiles(m_store.names());
}

void ClusterProfileActions::report_failure()
{
    m_dialogs.show_box(Dialogs::Box::Error, u"ERROR"_s,
        Tr::tr("无法保存集群配置到 %1。请确认可以写入这个文件。")
            .arg(QDir::toNativeSeparators(m_store.location())));
}
