/*
 * Turns surface meshes into one list of projected triangles that can be painted in pieces between
 * the other things of a frame. The constructor projects, shades and sorts once for a given camera
 * and viewport; paint_farther_than then walks the list with m_next, which only moves forward.
 * Callers therefore go from the farthest depth to the nearest and end with paint_rest, and one
 * object serves one painting.
 */
#include "window/surface_painter.h"

#include "window/structure_camera.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Shades of a colour from dim (a triangle seen edge-on) to full (one facing the viewer): a few
// brushes made once instead of a colour for every triangle.
constexpr int shades = 24;
constexpr int surface_alpha = 215;

} // namespace

ProjectedSurfaces::ProjectedSurfaces(
    const QList<SurfaceLayer> &layers, const StructureCamera &camera, QSizeF viewport)
{
    qsizetype count = 0;
    for (const SurfaceLayer &layer : layers)
        count += layer.surface.triangles.size();
    m_triangles.reserve(count);
    for (qsizetype at = 0; at < layers.size(); ++at) {
        const IsoSurface &surface = layers[at].surface;
        for (int shade = 0; shade < shades; ++shade) {
            // Runs from 0.35 at shade 0 to 1 at shade 23, so an edge-on triangle is dimmed but not
            // black.
            const double light = 0.35 + 0.65 * shade / (shades - 1);
            QColor colour = layers[at].colour;
            colour.setRgbF(float(colour.redF() * light), float(colour.greenF() * light),
                float(colour.blueF() * light));
            // setRgbF resets the alpha to opaque, so the translucency has to be set after it.
            colour.setAlpha(surface_alpha);
            m_brushes.append(QBrush(colour));
        }
        QList<QPointF> screen(surface.vertices.size());
        QList<float> depth(surface.vertices.size());
        QList<float> facing(surface.vertices.size());
        for (qsizetype v = 0; v < surface.vertices.size(); ++v) {
            const SurfaceVertex &vertex = surface.vertices[v];
            const QVector3D view = camera.to_view(vertex.position_angstrom);
            screen[v] = camera.to_screen(view, viewport);
            depth[v] = view.z();
            // Both sides are lit alike: the viewer may look into an open lobe.
            facing[v] = std::abs(camera.turned(vertex.normal).z());
        }
        const int first_brush = int(at) * shades;
        for (const std::array<int, 3> &corners : surface.triangles) {
            const auto [a, b, c] = corners;
            // With a mean of 0.5 the shade is int(0.5 · 23 + 0.5) = 12; in the second layer that
            // is brush 24 + 12 = 36. The clamp keeps a normal slightly longer than 1 within its
            // own layer's brushes.
            const float face = (facing[a] + facing[b] + facing[c]) / 3;
            m_triangles.append({(depth[a] + depth[b] + depth[c]) / 3,
                first_brush + std::clamp(int(face * (shades - 1) + 0.5f), 0, shades - 1),
                {screen[a], screen[b], screen[c]}});
        }
    }
    // Sorted over all layers together, so lobes of different colours cover each other by depth.
    std::sort(m_triangles.begin(), m_triangles.end(),
        [](const Triangle &x, const Triangle &y) { return x.depth < y.depth; });
}

void ProjectedSurfaces::paint_farther_than(QPainter &painter, float depth)
{
    // A triangle at exactly `depth` is not painted yet; it waits for a later call.
    if (m_next == m_triangles.size() || m_triangles[m_next].depth >= depth)
        return;
    // Smoothing the edges would show every seam between the translucent triangles.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    int brush = -1;
    for (; m_next < m_triangles.size() && m_triangles[m_next].depth < depth; ++m_next) {
        const Triangle &triangle = m_triangles[m_next];
        if (triangle.shade != brush) {
            brush = triangle.shade;
            painter.setBrush(m_brushes[brush]);
        }
        painter.drawConvexPolygon(triangle.corners, 3);
    }
    painter.restore();
}

void ProjectedSurfaces::paint_rest(QPainter &painter)
{
    paint_farther_than(painter, std::numeric_limits<float>::infinity());
}
