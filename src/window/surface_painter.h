#pragma once

#include "orbitals/marching_cubes.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;
class StructureCamera;

// A surface drawn around a structure, in one colour (an orbital's lobes of one sign).
struct SurfaceLayer
{
    IsoSurface surface;
    QColor colour;
};

// The triangles of surfaces as one frame sees them: projected, shaded by how squarely they face
// the viewer, and sorted from the farthest, so that they can be painted between the atoms in
// the order of depth. Slightly translucent, so the atoms inside show.
class ProjectedSurfaces
{
public:
    ProjectedSurfaces(
        const QList<SurfaceLayer> &layers, const StructureCamera &camera, QSizeF viewport);

    // Paints the triangles not painted yet that lie farther from the viewer than `depth` (Å
    // toward the viewer, as the camera's view coordinates give it).
    void paint_farther_than(QPainter &painter, float depth);
    void paint_rest(QPainter &painter);

private:
    struct Triangle
    {
        float depth;
        int shade; // index into m_brushes
        QPointF corners[3];
    };

    QList<Triangle> m_triangles;
    QList<QBrush> m_brushes; // each layer's colour in shades, layer after layer
    qsizetype m_next = 0; // the first triangle not painted yet
};
