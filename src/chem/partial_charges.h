#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct PartialChargesRead
{
    QList<double> charges; // e, one per atom in the structure's order; empty when `error` is set
    QString error; // empty on success, else the reason naming the line at fault
};

// Reads xtb's `charges` file: one atomic partial charge a line.
PartialChargesRead read_partial_charges(const QByteArray &bytes);
