#pragma once

#include <QObject>

struct ClusterProfile;
class Dialogs;
class ProfileStore;
class RunLocationRow;

// The profile menu beside "运行位置:": makes, edits and deletes cluster profiles through the
// profile dialog, keeps them in the store, and keeps the row's list of places in step with it.
class ClusterProfileActions final : public QObject
{
    Q_OBJECT

public:
    ClusterProfileActions(
        RunLocationRow &row, ProfileStore &store, Dialogs &dialogs, QObject *parent = nullptr);

    void make_profile();
    void edit_profile();
    void delete_profile();

private:
    void keep(const QString &old_name, const ClusterProfile &profile);
    void show_profiles();
    void report_failure();

    RunLocationRow &m_row;
    ProfileStore &m_store;
    Dialogs &m_dialogs;
};
