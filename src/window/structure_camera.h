#pragma once

#include "chem/molecule.h"
#include "chem/principal_axes.h"

#include <QPointF>
#include <QQuaternion>
#include <QSizeF>
#include <QVector3D>

// Where the viewer looks from: an orthographic view of a molecule, rotated and zoomed.
// View coordinates are in Å around the molecule's centre: x to the right, y up, z toward the
// viewer.
class StructureCamera
{
public:
    // Face-on along the principal axes, the whole molecule in view at zoom 1.
    void fit(const Molecule &molecule);

    // Turns the view so that the axes' first lies along the screen's x, the second along its y,
    // and the third toward the viewer; the centre and the zoom stay.
    void turn_to(const PrincipalAxes &axes);

    // Turns the molecule as a drag by `pixels` on the screen does: a drag to the right turns
    // its front to the right, a drag down turns its front down.
    void rotate_by_drag(QPointF pixels);

    // Turns the molecule's top away from the viewer by `degrees` about the screen's x axis.
    void tilt(double degrees);

    void zoom_by(double factor); // kept between 0.1 and 20 times the fitted size

    QVector3D to_view(const Vec3 &position) const;
    // A direction (a surface's normal) as the view sees it.
    QVector3D turned(const Vec3 &direction) const;
    double pixels_per_angstrom(QSizeF viewport) const;
    QPointF to_screen(const QVector3D &view, QSizeF viewport) const;

private:
    Vec3 m_centre;
    QQuaternion m_rotation;
    double m_radius = 1; // Å from the centre that fits the viewport at zoom 1
    double m_zoom = 1;
};
