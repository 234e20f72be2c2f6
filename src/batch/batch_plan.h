#pragma once

#include <QList>
#include <QString>

// One molecule of a batch, in a folder of its own.
struct BatchMolecule
{
    int number = 0; // from 1, in the order of the input(s)
    QString name; // as the input names it: the title line / SMILES name; else "<file> <number>"
    QString folder; // absolute: <batch folder>/<NNN>_<safe name>
    QString xyz_file; // absolute: <folder>/<safe name>.xyz, holding only this molecule
    QString refusal; // why this molecule cannot run (e.g. obabel could not build it); else empty

    friend bool operator==(const BatchMolecule &, const BatchMolecule &) = default;
};

// The molecules of a set, made ready on disk.
struct BatchPlan
{
    QString folder; // the batch folder
    QList<BatchMolecule> molecules; // every molecule of the input, refused ones included
    QString failure; // why nothing could be prepared; empty otherwise
};
