/*
 * Puts the program's messages and questions to the user in modal dialogs over m_owner. Each call
 * blocks until the dialog closes and returns the answer as a plain value. Cancelling comes back as
 * false, nullopt, an empty string or an empty list, which callers have to test for.
 */
#include "window/qt_dialogs.h"

#include "tools/tr.h"
#include "window/cluster_profile_dialog.h"
#include "window/conformer_dialog.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

QtDialogs::QtDialogs(QWidget *owner)
    : m_owner(owner)
{ }

void QtDialogs::show_box(Box kind, const QString &title, const QString &text)
{
    switch (kind) {
    case Box::Error:
        QMessageBox::critical(m_owner, title, text);
        break;
    case Box::Warning:
        QMessageBox::warning(m_owner, title, text);
        break;
    case Box::Information:
        QMessageBox::information(m_owner, title, text);
        break;
    }
}

bool QtDialogs::confirm(const QString &title, const QString &text, const QString &action)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, m_owner);
    QPushButton *yes = box.addButton(action, QMessageBox::AcceptRole);
    // The last button in the box's list becomes the default below, so adding a third could change
    // what Enter presses.
    box.addButton(Tr::tr("取消"), QMessageBox::RejectRole);
    // Enter alone never confirms what cannot be undone.
    box.setDefaultButton(qobject_cast<QPushButton *>(box.buttons().constLast()));
    box.exec();
    // Closing the box with Escape counts as the reject button, so it returns false.
    return box.clickedButton() == yes;
}

std::optional<qsizetype> QtDialogs::choose(
    const QString &title, const QString &label, const QStringList &entries)
{
    bool chosen = false;
    // Starts on the first entry and allows no typing, so the text returned is one of `entries`.
    const QString entry = QInputDialog::getItem(m_owner, title, label, entries, 0, false, &chosen);
    if (!chosen)
        return std::nullopt;
    // Looked up by its text, so the entries have to differ from one another.
    return entries.indexOf(entry);
}

QStringList QtDialogs::open_files(const QString &title, const QStringList &filters)
{
    // Qt expects several filters in one string, parted by ";;".
    return QFileDialog::getOpenFileNames(m_owner, title, QString(), filters.join(u";;"_s));
}

QString QtDialogs::save_file(
    const QString &title, const QStringList &filters, const QString &default_suffix)
{
    QFileDialog dialog(m_owner, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // Added when the typed name has no suffix: "run" becomes "run.cube". Qt drops a leading dot,
    // so "log" and ".log" do the same.
    dialog.setDefaultSuffix(default_suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<ClusterProfile> QtDialogs::edit_cluster_profile(
    const ClusterProfile &profile, const QStringList &taken_names)
{
    ClusterProfileDialog dialog(*this, taken_names, m_owner);
    // The dialog gets its starting values before it opens; the caller's profile is const, and
    // changes come back only through the result.
    dialog.set_profile(profile);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.profile();
}

std::optional<ConformerPlan> QtDialogs::plan_conformer_search(const ConformerPlan &plan)
{
    ConformerDialog dialog(m_owner);
    dialog.set_plan(plan);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.plan();
}
