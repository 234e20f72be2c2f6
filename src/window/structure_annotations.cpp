/*
 * Turns a run's partial charges and bond orders into what the painter needs: atom colours, labels,
 * bond drawings and the side for a second line. look() first asks fits() whether the values match
 * the molecule and returns an empty look if not, which the painter draws with element colours and
 * single bonds. Colours and legend share colours_by_charge() and charge_range(), so the legend
 * shows the scale the atoms were coloured with.
 */
#include "window/structure_annotations.h"

#include "tools/tr.h"
#include "window/shown_number.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Bond orders below this are noise between atoms that merely lie near each other.
constexpr double smallest_labelled_order = 0.1;
const QColor negative_end(210, 35, 35);
const QColor positive_end(35, 75, 215);

// Blends each channel linearly: t = 0 gives `from`, t = 1 gives `to`.
QColor mixed(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + t * (to.redF() - from.redF())),
        float(from.greenF() + t * (to.greenF() - from.greenF())),
        float(from.blueF() + t * (to.blueF() - from.blueF())));
}

} // namespace

QColor charge_colour(double charge, double range)
{
    const double t = std::clamp(charge / range, -1.0, 1.0);
    return t < 0 ? mixed(Qt::white, negative_end, -t) : mixed(Qt::white, positive_end, t);
}

void StructureAnnotations::set_values(QList<double> charges, QList<BondOrder> bond_orders)
{
    m_charges = std::move(charges);
    m_orders = std::move(bond_orders);
}

bool StructureAnnotations::fits(const Molecule &molecule) const
{
    // Without charges only the orders are checked. look() uses their atom numbers as indexes, so
    // it must not go on when this fails.
    const qsizetype atoms = molecule.atoms.size();
    if (!m_charges.isEmpty() && m_charges.size() != atoms)
        return false;
    return std::all_of(m_orders.cbegin(), m_orders.cend(),
        [atoms](const BondOrder &pair) { return pair.second < atoms; });
}

bool StructureAnnotations::colours_by_charge(const Molecule &molecule) const
{
    return m_colouring == AtomColouring::PartialCharge && has_charges() && fits(molecule);
}

double StructureAnnotations::charge_range() const
{
    // The floor avoids a division by zero when all charges are 0, and keeps tiny ones pale: 0.002
    // reaches only a fifth of the scale.
    double largest = 0.01;
    for (double charge : m_charges)
        largest = std::max(largest, std::abs(charge));
    return largest;
}

StructureLook StructureAnnotations::look(const Molecule &molecule, const QList<Bond> &bonds) const
{
    StructureLook look;
    if (!fits(molecule))
        return look;
    const qsizetype atoms = molecule.atoms.size();
    if (colours_by_charge(molecule)) {
        const double range = charge_range();
        for (double charge : m_charges)
            look.atom_colours.append(charge_colour(charge, range));
    }
    if (m_labels == StructureLabels::Charges && has_charges()) {
        for (double charge : m_charges)
            look.atom_labels.append(shown_number(charge, 2));
    }
    if (m_orders.isEmpty())
        return look;

    // Each bond's order, and the atom bonded most strongly to either end: the side of a ring or
    // a chain where a second line belongs.
    QHash<quint64, double> order_of;
    QList<QList<BondOrder>> around(atoms);
    for (const BondOrder &pair : m_orders) {
        // Both atom numbers packed into one key, the first in the upper half. The lookup below
        // finds a pair only if the bond names its atoms in the same order; a pair not found counts
        // as order 0.
        order_of.insert(quint64(pair.first) << 32 | quint32(pair.second), pair.order);
        around[pair.first].append(pair);
        around[pair.second].append(pair);
    }
    for (const Bond &bond : bonds) {
        const double order = order_of.value(quint64(bond.first) << 32 | quint32(bond.second));
        look.bond_drawings.append(bond_drawing(order));
        int side = -1;
        double strongest = 0;
        for (int end : {bond.first, bond.second}) {
            for (const BondOrder &pair : around[end]) {
                const int other = pair.first == end ? pair.second : pair.first;
                // The bond's own atoms are left out. For the bond 0–1 with pairs 0–2 of 0.95 and
                // 1–3 of 1.40 the side is atom 3; with no other neighbour it stays −1, which the
                // painter takes as no side.
                if (other != bond.first && other != bond.second && pair.order > strongest) {
                    strongest = pair.order;
                    side = other;
                }
            }
        }
        look.bond_sides.append(side);
        // A weak bond gets an empty label rather than none, as labels are matched to bonds by
        // index.
        if (m_labels == StructureLabels::BondOrders)
            look.bond_labels.append(
                order < smallest_labelled_order ? QString() : shown_number(order, 2));
    }
    return look;
}

void StructureAnnotations::paint_legend(
    QPainter &painter, QSizeF viewport, const Molecule &molecule) const
{
    if (!colours_by_charge(molecule))
        return;
    const double range = charge_range();
    const QFontMetricsF metrics(painter.font());
    const double bar_width = std::min(160.0, viewport.width() / 3);
    const double bar_height = 10;
    // Leaves room for the title, the bar and the numbers above a margin of 12: a viewport 400 high
    // with text 15 high starts at 348.
    const QPointF corner(12, viewport.height() - 12 - metrics.height() * 2 - bar_height);
    painter.setPen(Qt::black);
    painter.drawText(corner + QPointF(0, metrics.ascent()), Tr::tr("部分电荷 (e)"));
    const QRectF bar(corner + QPointF(0, metrics.height() + 2), QSizeF(bar_width, bar_height));
    QLinearGradient scale(bar.topLeft(), bar.topRight());
    // Three stops are enough, because charge_colour() is linear on either side of zero.
    scale.setColorAt(0, charge_colour(-range, range));
    scale.setColorAt(0.5, charge_colour(0, range));
    scale.setColorAt(1, charge_colour(range, range));
    painter.setBrush(scale);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawRect(bar);
    painter.setPen(Qt::black);
    const double text_y = bar.bottom() + metrics.ascent() + 1;
    const QString low = shown_number(-range, 2);
    const QString high = shown_number(range, 2);
    painter.drawText(QPointF(bar.left(), text_y), low);
    painter.drawText(
        QPointF(bar.center().x() - metrics.horizontalAdvance(u"0"_s) / 2, text_y), u"0"_s);
    painter.drawText(QPointF(bar.right() - metrics.horizontalAdvance(high), text_y), high);
}
