#pragma once

#include "window/orbital_computation.h"

#include <QWidget>

class Dialogs;
class OrbitalDiagram;
class OrbitalTableModel;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class StructureView;

// The "轨道" page: the level diagram beside the table of orbitals, and the chosen orbital as two
// surfaces around the structure, with the isovalue to draw them at and the grid saved as a cube
// file. It opens on the HOMO. Fed by the path of a run's molden.input.
class OrbitalPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit OrbitalPanel(Dialogs &dialogs, QWidget *parent = nullptr);

    // The orbitals of the run that wrote `molden_path`; an empty path for a run without them.
    void show_orbitals(const QString &molden_path);
    void clear();

    // The level at `index` of its spin's list, as a click on it chooses it.
    void choose(Spin spin, int index);

private:
    void show_levels(const OrbitalLevels &levels, const Molecule &molecule);
    void show_surfaces(const OrbitalSurfaces &surfaces);
    void show_note(const QString &text);
    // Asks where, and writes the grid of the orbital shown as a cube file.
    void save_cube();
    // The line under the view about what it shows.
    QString surface_caption() const;

    Dialogs &m_dialogs;
    OrbitalComputation m_computation;
    OrbitalLevels m_levels;
    Spin m_spin = Spin::alpha;
    int m_chosen = -1;
    QStackedWidget *m_pages;
    QLabel *m_note;
    OrbitalDiagram *m_diagram;
    OrbitalTableModel *m_model;
    QTableView *m_table;
    StructureView *m_view;
    QDoubleSpinBox *m_isovalue;
    QPushButton *m_save_cube;
    QLabel *m_status;
};
