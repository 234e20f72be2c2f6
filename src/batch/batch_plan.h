#pragma once

#include <QList>
#include <QString>

// One molecule of a batch, each run as a calculation of its own.
struct BatchMolecule
{
    int number = 0; // from 1, in the order of the input(s)
    // As the input names it: the title line or the SMILES' name; else "<file base name> <number>".
    QString name;
    // Absolute: <batch folder>/<NNN>_<safe name>; empty when refused.
    QString folder;
    // Absolute: <folder>/<safe name>.xyz, holding only this molecule; empty when refused.
    QString xyz_file;
    // Why this molecule cannot run (e.g. obabel could not build it in 3D); empty otherwise.
    QString refusal;

    friend bool operator==(const BatchMolecule &, const BatchMolecule &) = default;
};

// The molecules of a batch, written to disk one folder each.
struct BatchPlan
{
    QString folder; // the batch folder
    QList<BatchMolecule> molecules; // every molecule of the input, refused ones included
    QString failure; // why nothing could be prepared; empty otherwise
};
