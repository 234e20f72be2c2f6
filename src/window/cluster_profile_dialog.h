#pragma once

#include "cluster/cluster_profile.h"

#include <QDialog>
#include <QStringList>

class Dialogs;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// Sets up one cluster profile. OK keeps the dialog open with an error box while the profile
// cannot be used or its name is taken by another profile.
class ClusterProfileDialog final : public QDialog
{
    Q_OBJECT

public:
    // `taken_names`: the other profiles' names.
    ClusterProfileDialog(Dialogs &dialogs, QStringList taken_names, QWidget *parent = nullptr);

    void set_profile(const ClusterProfile &profile);
    ClusterProfile profile() const;

    void accept() override;

private:
    void show_login_mode();

    Dialogs &m_dialogs;
    const QStringList m_taken_names;
    QLineEdit *m_name = nullptr;
    QCheckBox *m_local_login = nullptr;
    QLineEdit *m_login = nullptr;
    QSpinBox *m_port = nullptr;
    QLineEdit *m_remote_folder = nullptr;
    QLineEdit *m_partition = nullptr;
    QLineEdit *m_time_limit = nullptr;
    QSpinBox *m_cpus = nullptr;
    QSpinBox *m_array_task_limit = nullptr;
    QLineEdit *m_memory = nullptr;
    QLineEdit *m_account = nullptr;
    QLineEdit *m_extra_options = nullptr;
    QPlainTextEdit *m_setup_lines = nullptr;
};
