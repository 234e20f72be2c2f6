#pragma once

#include "chem/bonds.h"
#include "chem/molecule.h"
#include "window/structure_annotations.h"
#include "window/structure_camera.h"
#include "window/structure_painter.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class Dialogs;
class QToolButton;

// Shows one molecule as balls and sticks in element colours, bonds from covalent radii.
// Drag to rotate, wheel to zoom; buttons to reset the view and to save the picture as PNG.
// It can also play a normal mode: the atoms swing along the mode's displacements.
class StructureView : public QWidget
{
    Q_OBJECT

public:
    explicit StructureView(Dialogs &dialogs, QWidget *parent = nullptr);

    // Shows `molecule` and stops a playing mode. A molecule with the same elements in the same
    // order as the one shown (the next frame of a trajectory, say) keeps the rotation, zoom and
    // centre, so the motion shows; any other is fitted face-on.
    void set_molecule(const Molecule &molecule);

    // Shows `first` and `second` together, each with its own bonds and none between them: two
    // conformers laid over each other.
    void set_overlay(const Molecule &first, const Molecule &second);

    // A run's partial charges and bond orders, for the structures they fit; and how they show.
    void set_annotations(QList<double> charges, QList<BondOrder> bond_orders);
    void set_colouring(AtomColouring colouring);
    void set_labels(StructureLabels labels);
    // Surfaces around the molecule shown (an orbital's lobes), until another molecule is set.
    void set_surfaces(const QList<SurfaceLayer> &surfaces);
    // What the molecule shown is drawn with now.
    StructureLook look() const;

    // The molecule as drawn at this moment: displaced while a mode plays.
    const Molecule &shown_molecule() const { return m_shown; }

    // Swings the atoms along `displacements` (one per atom, as g98.out gives them) until
    // stopped or until another molecule is set; the largest moves 0.35 Å either way. The view
    // turns so that the largest displacements lie across the screen. Anything that does not fit
    // the molecule's atoms stops the motion instead.
    void play_mode(const QList<Vec3> &displacements);
    void stop_mode();
    bool is_playing_mode() const { return m_mode_timer.isActive(); }

    // Names the view for screen readers, and its buttons by what they act on: several views
    // share a page, and each button would otherwise be one more "保存图片…".
    void set_reader_name(const QString &name);

    // Back to the fitted view of the molecule.
    void reset_view();

    // Asks where through the dialogs and saves picture() at twice the view's size.
    void save_picture();

    // The structure alone, on white, as the view composes it, at `size` pixels.
    QImage picture(QSize size) const;

    // Where atom `index` is drawn, in the view's coordinates, and how near the viewer it is
    // (Å, larger is nearer): nearer atoms cover farther ones.
    QPointF atom_on_screen(int index) const;
    double atom_depth(int index) const;

    // Turns the molecule's top away from the viewer: a flat molecule shows its faces (and an
    // orbital's lobes above and below it) instead of only its outline or only one face.
    void tilt(double degrees);

    // Rotates as a mouse drag by `pixels` does.
    void rotate_by_drag(QPointF pixels);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void paint_scene(QPainter &painter, QSizeF size) const;
    void advance_mode();

    Dialogs &m_dialogs;
    Molecule m_molecule; // at rest
    Molecule m_shown;
    QList<Bond> m_bonds;
    StructureAnnotations m_annotations;
    QList<SurfaceLayer> m_surfaces;
    StructureCamera m_camera;
    mutable SphereSprites m_sprites; // a cache of what painting draws
    QPointF m_last_drag;
    QList<Vec3> m_displacements; // scaled to the swing's largest amplitude
    double m_phase = 0;
    QTimer m_mode_timer;
    QToolButton *m_reset = nullptr;
    QToolButton *m_save = nullptr;
};
