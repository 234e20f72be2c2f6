#pragma once

#include "chem/bond_orders.h"
#include "chem/trajectory_file.h"

#include <QWidget>

class Dialogs;
class QLabel;
class StructureStyleBar;
class StructureView;
class TrajectoryPlayer;

// The "结构" page: a structure view with a line above it saying what it shows (the input, the
// optimised structure, a frame of a trajectory) and the choices of how it shows the run's
// charges and bond orders, and below it the player of the run's trajectory when there is one.
// Fed by values only.
class StructurePanel final : public QWidget
{
    Q_OBJECT

public:
    explicit StructurePanel(Dialogs &dialogs, QWidget *parent = nullptr);

    void show_structure(const Molecule &molecule, const QString &caption);
    // The run's partial charges and Wiberg bond orders; none for a structure no run has told of.
    void set_annotations(const QList<double> &charges, const QList<BondOrder> &bond_orders);
    // Nothing to show, and the reason.
    void show_nothing(const QString &caption);

    // The frames of a trajectory named `title`, shown at `shown` (from 0).
    void set_trajectory(const QString &title, const TrajectoryFile &trajectory, int shown);
    // Frames a running calculation has just written into the file at `path`, the first of them
    // at `first_index`; the first ones begin a trajectory named `title`. At the newest frame the
    // view follows them.
    void append_trajectory(
        const QString &title, const QString &path, const QList<XyzFrame> &frames, int first_index);
    void clear_trajectory();
    int trajectory_frames() const;

    QString caption() const;

private:
    QLabel *m_caption;
    StructureStyleBar *m_style;
    StructureView *m_view;
    QWidget *m_trajectory;
    QLabel *m_trajectory_title;
    TrajectoryPlayer *m_player;
};
