#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One molecule of a SMILES file: the SMILES and, after blanks, the name the line gives it.
struct SmilesLine
{
    QString smiles;
    QString name; // empty when the line names none
};

// The molecules of a SMILES file (UTF-8), one a line; blank lines are passed over.
QList<SmilesLine> read_smiles_lines(const QByteArray &bytes);
