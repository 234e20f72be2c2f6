#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The Wiberg bond order of a pair of atoms, as xtb's `wbo` file gives it.
struct BondOrder
{
    int first = 0, second = 0; // atom indices from 0, first < second
    double order = 0;

    friend bool operator==(const BondOrder &, const BondOrder &) = default;
};

struct BondOrdersRead
{
    QList<BondOrder> orders; // in file order; empty when `error` is set
    QString error; // empty on success, else the reason naming the line at fault
};

// Reads the lines "i j order" of xtb's `wbo` file (atoms numbered from 1): only the pairs xtb
// chose to write, so a pair that is not there has an order too small to name.
BondOrdersRead read_bond_orders(const QByteArray &bytes);

// How a bond of a Wiberg order is drawn: a delocalised bond (an aromatic ring's, near 1.5) as
// one solid and one dashed line.
enum class BondDrawing { Single, Delocalised, Double, Triple };
BondDrawing bond_drawing(double wiberg_order);
