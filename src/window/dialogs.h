#pragma once

#include "cluster/cluster_profile.h"
#include "conformers/conformer_plan.h"

#include <QString>
#include <QStringList>
#include <optional>

// Every modal box and file dialog of the window goes through this interface, so that tests
// can answer them without a real modal window.
class Dialogs
{
public:
    enum class Box { Error, Warning, Information };

    virtual ~Dialogs() = default;

    // Returns once the user has closed the box.
    virtual void show_box(Box kind, const QString &title, const QString &text) = 0;

    // Asks before an action that cannot be undone; true when the user confirms it. `action`
    // names the button that confirms.
    virtual bool confirm(const QString &title, const QString &text, const QString &action) = 0;

    // Each filter is "label (patterns)"; the first one is preselected. The user may choose
    // several files. Empty when cancelled.
    virtual QStringList open_files(const QString &title, const QStringList &filters) = 0;

    // Adds `default_suffix` to a name typed without one and asks before replacing a file.
    // Empty when cancelled.
    virtual QString save_file(
        const QString &title, const QStringList &filters, const QString &default_suffix)
        = 0;

    // A list to choose one of `entries` from; the chosen entry's index, or nothing when cancelled.
    virtual std::optional<qsizetype> choose(
        const QString &title, const QString &label, const QStringList &entries)
        = 0;

    // The dialog "集群配置" showing `profile`; `taken_names` are the other profiles' names. The
    // profile as the user left it, or nothing when cancelled.
    virtual std::optional<ClusterProfile> edit_cluster_profile(
        const ClusterProfile &profile, const QStringList &taken_names)
        = 0;

    // The dialog "构象搜索" showing `plan`; the plan as the user left it, or nothing when
    // cancelled.
    virtual std::optional<ConformerPlan> plan_conformer_search(const ConformerPlan &plan) = 0;
};
