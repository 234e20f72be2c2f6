/*
 * Declares the Qt side of the Dialogs interface, so that code holding a Dialogs reference can
 * reach message boxes, file choosers and editing dialogs without handling a parent widget itself.
 */
#pragma once

#include "window/dialogs.h"

class QWidget;

// The platform's standard message boxes and file dialogs, owned by the main window.
class QtDialogs final : public Dialogs
{
public:
    explicit QtDialogs(QWidget *owner);

    void show_box(Box kind, const QString &title, const QString &text) override;
    bool confirm(const QString &title, const QString &text, const QString &action) override;
    QStringList open_files(const QString &title, const QStringList &filters) override;
    QString save_file(
        const QString &title, const QStringList &filters, const QString &default_suffix) override;
    // The optional keeps index 0, a valid first entry, apart from no choice.
    std::optional<qsizetype> choose(
        const QString &title, const QString &label, const QStringList &entries) override;
    std::optional<ClusterProfile> edit_cluster_profile(
        const ClusterProfile &profile, const QStringList &taken_names) override;
    std::optional<ConformerPlan> plan_conformer_search(const ConformerPlan &plan) override;

private:
    // A raw pointer, not cleared when the widget is destroyed.
    QWidget *m_owner;
};
