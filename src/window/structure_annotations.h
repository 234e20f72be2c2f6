#pragma once

#include "chem/bond_orders.h"
#include "chem/bonds.h"
#include "window/structure_painter.h"

#include <QList>

class QPainter;

// How the atoms of a structure are coloured.
enum class AtomColouring { Element, PartialCharge };
// What is written beside the atoms or the bonds.
enum class StructureLabels { None, Charges, BondOrders };

// A run's partial charges and Wiberg bond orders, and how the user wants them shown: the colours,
// bond drawings and labels a structure is painted with. They fit only a structure with one
// charge per atom (a frame of the run's path, its last structure); any other is drawn as without
// them.
class StructureAnnotations
{
public:
    void set_values(QList<double> charges, QList<BondOrder> bond_orders);
    void set_colouring(AtomColouring colouring) { m_colouring = colouring; }
    void set_labels(StructureLabels labels) { m_labels = labels; }

    bool has_charges() const { return !m_charges.isEmpty(); }
    bool has_bond_orders() const { return !m_orders.isEmpty(); }

    // What `molecule` with `bonds` is drawn with.
    StructureLook look(const Molecule &molecule, const QList<Bond> &bonds) const;
    // The scale of the charge colours with its range, at the lower left, while they colour.
    void paint_legend(QPainter &painter, QSizeF viewport, const Molecule &molecule) const;

private:
    // The values belong to a structure of as many atoms as there are charges.
    bool fits(const Molecule &molecule) const;
    bool colours_by_charge(const Molecule &molecule) const;
    // The largest charge's size, at least 0.01: the scale is symmetric around zero.
    double charge_range() const;

    QList<double> m_charges;
    QList<BondOrder> m_orders;
    AtomColouring m_colouring = AtomColouring::Element;
    StructureLabels m_labels = StructureLabels::None;
};

// A charge's colour on a scale from red (−range) through white (0) to blue (+range).
QColor charge_colour(double charge, double range);
