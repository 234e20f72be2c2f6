#pragma once

#include "orbitals/orbital_grid.h"

#include <QList>
#include <array>

struct SurfaceVertex
{
    Vec3 position_angstrom; // Å, like the structure drawn with it
    Vec3 normal; // of unit length, pointing out
};

// A closed surface of shared vertices: the cells of the grid it crosses meet at their edges.
struct IsoSurface
{
    QList<SurfaceVertex> vertices;
    QList<std::array<int, 3>> triangles; // indices into vertices, counter-clockwise seen from out
};

// The surface where the grid's values pass `level`, by marching cubes. Inside is where the
// values are beyond the level, away from zero: above a positive level, below a negative one, so
// that the surfaces at +iso and −iso each wrap their lobes. Normals come from the grid's gradient;
// a surface is open only where it leaves the grid.
IsoSurface isosurface(const ScalarGrid &grid, float level);
