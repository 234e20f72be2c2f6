#pragma once

#include "chem/normal_modes.h"

#include <QWidget>

class Dialogs;
class ModesModel;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTableView;
class SpectrumView;
class StructureView;

// The "频率" page after a Hessian: the table of the modes beside a structure view in which the
// chosen mode swings, the IR spectrum below them, and, when xtb wrote the structure displaced
// along an imaginary mode, the offer to take it as the next input; the mode that swings is always
// the row selected. Before any Hessian it says where the frequencies come from, and after a
// Hessian of a single atom that an atom has no vibrations. Fed by values only.
class FrequencyPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit FrequencyPanel(Dialogs &dialogs, QWidget *parent = nullptr);

    // The modes and the structure whose displacements they are; no modes: nothing to show.
    void set_modes(const QList<NormalMode> &modes, const Molecule &vibrating);
    // The path of xtbhess.xyz to offer as the next input; empty: none.
    void offer_displaced_structure(const QString &path);
    void clear();

    // Selects row `row` of the table (from 0) and so animates its mode.
    void choose_mode(int row);

signals:
    void displaced_structure_chosen(const QString &path);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void show_mode(int row);

    QStackedWidget *m_pages;
    ModesModel *m_model;
    QTableView *m_table;
    QLabel *m_mode_caption;
    StructureView *m_mode_view;
    SpectrumView *m_spectrum;
    QPushButton *m_displaced;
    QLabel *m_none; // instead of the modes, why there are none
    QSplitter *m_modes; // the table and the motion of the mode chosen
    QString m_displaced_path;
};
