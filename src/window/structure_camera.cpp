/*
 * Maps a molecule's coordinates to the screen without perspective. fit() sets the centre,
 * rotation, radius and zoom; drags, tilts and zooming then change only the rotation or the zoom. A
 * point goes through to_view() and then to_screen().
 */
#include "window/structure_camera.h"

#include "chem/principal_axes.h"
#include "window/structure_painter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float degrees_per_pixel = 0.5f;

QVector3D vector(const Vec3 &v)
{
    return QVector3D(float(v.x), float(v.y), float(v.z));
}

} // namespace

void StructureCamera::fit(const Molecule &molecule)
{
    const PrincipalAxes principal = principal_axes(molecule);
    m_centre = principal.centre;
    turn_to(principal);
    m_radius = 1;
    for (const Atom &atom : molecule.atoms) {
        const double dx = atom.position.x - m_centre.x, dy = atom.position.y - m_centre.y,
                     dz = atom.position.z - m_centre.z;
        // Includes the drawn sphere, so that the outermost atom is not cut off.
        m_radius = std::max(
            m_radius, std::sqrt(dx * dx + dy * dy + dz * dz) + sphere_radius(atom.atomic_number));
    }
    m_zoom = 1;
}

// fromAxes() turns x, y and z onto the given axes; the conjugate is the inverse turn.
void StructureCamera::turn_to(const PrincipalAxes &axes)
{
    // The rotation that takes the axes onto the view's x, y and z.
    m_rotation
        = QQuaternion::fromAxes(vector(axes.axes[0]), vector(axes.axes[1]), vector(axes.axes[2]))
              .conjugated()
              .normalized();
}

void StructureCamera::rotate_by_drag(QPointF pixels)
{
    // The axis lies in the screen, perpendicular to the drag: 10 pixels to the right turn by 5°
    // about y.
    const QVector3D axis(float(pixels.y()), float(pixels.x()), 0);
    const float length = axis.length();
    if (length == 0)
        return;
    // Multiplying from the left turns about the screen's axes, however the molecule already lies.
    m_rotation
        = (QQuaternion::fromAxisAndAngle(axis / length, length * degrees_per_pixel) * m_rotation)
              .normalized();
}

void StructureCamera::tilt(double degrees)
{
    m_rotation = (QQuaternion::fromAxisAndAngle(1, 0, 0, float(degrees)) * m_rotation).normalized();
}

void StructureCamera::zoom_by(double factor)
{
    m_zoom = std::clamp(m_zoom * factor, 0.1, 20.0);
}

QVector3D StructureCamera::to_view(const Vec3 &position) const
{
    return m_rotation.rotatedVector(QVector3D(float(position.x - m_centre.x),
        float(position.y - m_centre.y), float(position.z - m_centre.z)));
}

QVector3D StructureCamera::turned(const Vec3 &direction) const
{
    return m_rotation.rotatedVector(
        QVector3D(float(direction.x), float(direction.y), float(direction.z)));
}

double StructureCamera::pixels_per_angstrom(QSizeF viewport) const
{
    // At zoom 1 the diameter takes 94 % of the shorter side: 400 pixels and a radius of 4 Å give
    // 47 pixels per Å.
    return m_zoom * 0.47 * std::min(viewport.width(), viewport.height()) / m_radius;
}

QPointF StructureCamera::to_screen(const QVector3D &view, QSizeF viewport) const
{
    const double scale = pixels_per_angstrom(viewport);
    // Screen y grows downward, hence the minus.
    return {viewport.width() / 2 + scale * view.x(), viewport.height() / 2 - scale * view.y()};
}
