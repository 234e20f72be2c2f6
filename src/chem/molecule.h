#pragma once

#include <QList>

struct Vec3
{
    double x = 0, y = 0, z = 0;

    friend bool operator==(const Vec3 &, const Vec3 &) = default;
};

struct Atom
{
    int atomic_number = 0;
    Vec3 position; // Å

    friend bool operator==(const Atom &, const Atom &) = default;
};

// One structure: its atoms in the order the file gave them.
struct Molecule
{
    QList<Atom> atoms;

    friend bool operator==(const Molecule &, const Molecule &) = default;
};
