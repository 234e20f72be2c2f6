#include "window/structure_painter.h"

#include "chem/elements.h"
#include "window/structure_camera.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double bond_radius = 0.1; // Å
// Larger spheres, seen only when zoomed in on a few atoms, are painted directly: a copy of each
// would take megabytes.
constexpr double largest_sprite_radius = 64; // device pixels
constexpr qsizetype most_sprites = 256;

struct Projected
{
    QPointF centre; // on the screen
    float depth = 0; // toward the viewer
};

void paint_stick(QPainter &painter, QPointF from, QPointF to, double width, const QColor &colour,
    Qt::PenStyle style = Qt::SolidLine)
{
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    if (length < 0.5)
        return;
    // Light along the middle and dark at the edges, so the stick reads as a cylinder.
    const QPointF across(-along.y() / length * width / 2, along.x() / length * width / 2);
    QLinearGradient shading(from - across, from + across);
    shading.setColorAt(0, colour.darker(210));
    shading.setColorAt(0.35, colour.lighter(115));
    shading.setColorAt(1, colour.darker(210));
    QPen pen(QBrush(shading), width, style, Qt::FlatCap);
    if (style == Qt::DashLine)
        pen.setDashPattern({1.6, 1.3});
    painter.setPen(pen);
    painter.drawLine(from, to);
}

// One stick of a bond drawn with several: its offset across the bond, in stick widths, and its
// own width as a share of a single bond's.
struct Line
{
    double offset;
    double width;
    Qt::PenStyle style = Qt::SolidLine;
};

QList<Line> lines_of(BondDrawing drawing)
{
    switch (drawing) {
    case BondDrawing::Single:
        break;
    case BondDrawing::Delocalised:
        return {{-0.45, 0.55}, {0.45, 0.55, Qt::DashLine}};
    case BondDrawing::Double:
        return {{-0.45, 0.55}, {0.45, 0.55}};
    case BondDrawing::Triple:
        return {{-0.75, 0.42}, {0, 0.42}, {0.75, 0.42}};
    }
    return {{0, 1}};
}

// Half of a bond, from an atom to the bond's middle. `across` is one single bond's width across
// the bond on the screen, turned toward the bond's side.
void paint_half_bond(QPainter &painter, QPointF from, QPointF middle, QPointF across,
    BondDrawing drawing, const QColor &colour)
{
    const double width = std::hypot(across.x(), across.y());
    for (const Line &line : lines_of(drawing)) {
        const QPointF shift = across * line.offset;
        paint_stick(painter, from + shift, middle + shift, width * line.width, colour, line.style);
    }
}

// A label on a pale patch, so that it reads over spheres and sticks alike.
void paint_label(QPainter &painter, QPointF at, const QString &text)
{
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(painter.font());
    QRectF box(QPointF(), QSizeF(metrics.horizontalAdvance(text) + 4, metrics.height()));
    box.moveCenter(at);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
}

void paint_sphere(QPainter &painter, QPointF centre, double radius, const QColor &colour)
{
    // Lit from the upper left and dark at the rim, which keeps white atoms visible on white.
    QRadialGradient shading(centre, radius, centre + QPointF(-0.35 * radius, -0.4 * radius));
    shading.setColorAt(0, colour.lighter(160));
    shading.setColorAt(0.5, colour);
    shading.setColorAt(0.93, colour.darker(230));
    shading.setColorAt(1, colour.darker(330));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shading);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

const QImage &SphereSprites::sphere(const QColor &colour, double radius, qreal pixel_ratio)
{
    // Sizes a quarter of a device pixel apart look alike.
    const int quarters = int(std::lround(radius * pixel_ratio * 4));
    const quint64 key = (quint64(colour.rgb()) << 32) | quint32(quarters);
    auto found = m_spheres.find(key);
    if (found != m_spheres.end())
        return *found;
    if (m_spheres.size() >= most_sprites)
        m_spheres.clear();
    const double device_radius = quarters / 4.0;
    const int side = int(std::ceil(2 * device_radius)) + 2;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint_sphere(painter, QPointF(side / 2.0, side / 2.0), device_radius, colour);
    }
    image.setDevicePixelRatio(pixel_ratio);
    return *m_spheres.insert(key, image);
}

double sphere_radius(int atomic_number)
{
    const Element *known = element(atomic_number);
    return 0.15 + 0.35 * (known ? known->covalent_radius : 1.0);
}

QColor element_colour(int atomic_number)
{
    const Element *known = element(atomic_number);
    return known ? QColor(known->colour.red, known->colour.green, known->colour.blue)
                 : QColor(Qt::gray);
}

void paint_structure(QPainter &painter, QSizeF viewport, const Molecule &molecule,
    const QList<Bond> &bonds, const StructureLook &look, const StructureCamera &camera,
    SphereSprites &sprites)
{
    const QList<Atom> &atoms = molecule.atoms;
    QList<Projected> projected(atoms.size());
    for (qsizetype at = 0; at < atoms.size(); ++at) {
        const QVector3D view = camera.to_view(atoms[at].position);
        projected[at] = {camera.to_screen(view, viewport), view.z()};
    }
    const double scale = camera.pixels_per_angstrom(viewport);
    // Each bond's width across it on the screen, toward its side where it has one.
    QList<QPointF> across(bonds.size());
    QList<QList<int>> bonded(atoms.size());
    for (qsizetype at = 0; at < bonds.size(); ++at) {
        const Bond &bond = bonds[at];
        bonded[bond.first].append(int(at));
        bonded[bond.second].append(int(at));
        const QPointF along = projected[bond.second].centre - projected[bond.first].centre;
        const double length = std::max(std::hypot(along.x(), along.y()), 1e-9);
        across[at] = QPointF(-along.y(), along.x()) * (2 * bond_radius * scale / length);
        const int side = at < look.bond_sides.size() ? look.bond_sides[at] : -1;
        const QPointF middle = (projected[bond.first].centre + projected[bond.second].centre) / 2;
        if (side >= 0 && QPointF::dotProduct(projected[side].centre - middle, across[at]) < 0)
            across[at] = -across[at];
    }
    QList<int> order(atoms.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
        [&projected](int a, int b) { return projected[a].depth < projected[b].depth; });

    const qreal pixel_ratio = painter.device()->devicePixelRatioF();
    painter.setRenderHint(QPainter::Antialiasing);
    ProjectedSurfaces surfaces(look.surfaces, camera, viewport);
    for (int at : order) {
        surfaces.paint_farther_than(painter, projected[at].depth);
        const QColor colour = at < look.atom_colours.size()
            ? look.atom_colours[at]
            : element_colour(atoms[at].atomic_number);
        for (int index : bonded[at]) {
            const Bond &bond = bonds[index];
            const int other = bond.first == at ? bond.second : bond.first;
            const QPointF middle = (projected[at].centre + projected[other].centre) / 2;
            const BondDrawing drawing = index < look.bond_drawings.size()
                ? look.bond_drawings[index]
                : BondDrawing::Single;
            paint_half_bond(painter, projected[at].centre, middle, across[index], drawing, colour);
        }
        const double radius = sphere_radius(atoms[at].atomic_number) * scale;
        if (radius * pixel_ratio > largest_sprite_radius) {
            paint_sphere(painter, projected[at].centre, radius, colour);
            continue;
        }
        const QImage &sphere = sprites.sphere(colour, radius, pixel_ratio);
        const QSizeF half = sphere.deviceIndependentSize() / 2;
        painter.drawImage(projected[at].centre - QPointF(half.width(), half.height()), sphere);
    }
    surfaces.paint_rest(painter);
    for (qsizetype at = 0; at < look.atom_labels.size() && at < atoms.size(); ++at)
        paint_label(painter, projected[at].centre, look.atom_labels[at]);
    for (qsizetype at = 0; at < look.bond_labels.size() && at < bonds.size(); ++at) {
        const Bond &bond = bonds[at];
        paint_label(painter, (projected[bond.first].centre + projected[bond.second].centre) / 2,
            look.bond_labels[at]);
    }
}
