#pragma once

#include "chem/bond_orders.h"
#include "chem/bonds.h"
#include "chem/molecule.h"
#include "window/surface_painter.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSizeF>

class QPainter;
class StructureCamera;

// The ball-and-stick radius of an atom's sphere in Å: larger atoms larger, all small enough
// that their bonds show.
double sphere_radius(int atomic_number);

// The element's colour; grey for a number outside the table.
QColor element_colour(int atomic_number);

// Shaded spheres, each painted once per colour and size and then copied: a gradient for every
// atom of every frame costs far more than the copy. paint_structure asks only for spheres up to
// 64 device pixels in radius, and the cache starts over after 256 of them.
class SphereSprites
{
public:
    // `radius` in logical pixels, painted at `pixel_ratio` device pixels each.
    const QImage &sphere(const QColor &colour, double radius, qreal pixel_ratio);

private:
    QHash<quint64, QImage> m_spheres;
};

// What a structure is drawn with besides its atoms and bonds; each list is empty or has one entry
// per atom or per bond.
struct StructureLook
{
    QList<QColor> atom_colours; // empty: the elements' colours
    QList<BondDrawing> bond_drawings; // empty: every bond single
    // The atom on whose side a bond's second line goes (a ring's inside), or -1.
    QList<int> bond_sides;
    QList<QString> atom_labels;
    QList<QString> bond_labels; // an empty text: no label on that bond
    QList<SurfaceLayer> surfaces; // drawn among the atoms by depth
};

// Draws shaded spheres and sticks, farthest first, so nearer atoms cover farther ones. Each
// bond is two halves in its atoms' colours, drawn just before the sphere it starts from; the
// labels go over everything.
void paint_structure(QPainter &painter, QSizeF viewport, const Molecule &molecule,
    const QList<Bond> &bonds, const StructureLook &look, const StructureCamera &camera,
    SphereSprites &sprites);
