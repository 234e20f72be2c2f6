#pragma once

#include "conformers/conformer_plan.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

// The dialog "构象搜索": Open Babel's search and its limits, GFN-FF first or not, the ranking's
// thresholds and how many of the lowest conformers get frequencies.
class ConformerDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit ConformerDialog(QWidget *parent = nullptr);

    void set_plan(const ConformerPlan &plan);
    ConformerPlan plan() const;

private:
    void show_method();

    QComboBox *m_method;
    QDoubleSpinBox *m_rmsd_cutoff;
    QDoubleSpinBox *m_energy_cutoff;
    QSpinBox *m_most;
    QSpinBox *m_genetic;
    QCheckBox *m_gfnff_first;
    QDoubleSpinBox *m_window;
    QDoubleSpinBox *m_rmsd;
    QDoubleSpinBox *m_energy;
    QDoubleSpinBox *m_rotational;
    QDoubleSpinBox *m_temperature;
    QSpinBox *m_frequencies;
};
