#pragma once

#include "calc/run_request.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLineEdit;
class RunLocationRow;

// The group "计算设置": method, task, charge, multiplicity, solvent, convergence, Molden output,
// export format, extra arguments and where to run. It gives the calculation's request.
class SettingsForm final : public QGroupBox
{
    Q_OBJECT

public:
    explicit SettingsForm(QWidget *parent = nullptr);

    // The request as the form shows it; the input and the MD text are not the form's.
    RunRequest request() const;
    // Shows the settings of `request` (its input and MD text are not the form's); a cluster
    // profile that is gone leaves "本机" chosen.
    void show_request(const RunRequest &request);
    QString task() const;
    RunLocationRow *run_location() const { return m_location; }

signals:
    // Every write of the task by the user, once: a pick from the list or an edit of its text.
    void task_written(const QString &task);
    void export_format_changed(const QString &format);

private:
    void watch_task();

    QComboBox *m_method = nullptr;
    QComboBox *m_task = nullptr;
    QLineEdit *m_charge = nullptr;
    QLineEdit *m_spin = nullptr;
    QComboBox *m_solvent = nullptr;
    QComboBox *m_convergence = nullptr;
    QCheckBox *m_molden = nullptr;
    QComboBox *m_export = nullptr;
    QLineEdit *m_custom = nullptr;
    RunLocationRow *m_location = nullptr;
};
