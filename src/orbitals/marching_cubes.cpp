#include "orbitals/marching_cubes.h"

#include "orbitals/atomic_units.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// A cell's corner c sits at (c & 1, c >> 1 & 1, c >> 2 & 1); an edge joins two corners that
// differ along one axis.
struct CellEdge
{
    int corner = 0; // the one nearer the origin
    int axis = 0;
};

struct CellTables
{
    std::array<CellEdge, 12> edges;
    // For each set of inside corners (bit c for corner c), the triangles as triples of edges.
    std::array<QList<std::array<int, 3>>, 256> triangles;
};

int edge_between(const std::array<CellEdge, 12> &edges, int a, int b)
{
    const int low = std::min(a, b), axis = std::countr_zero(unsigned(a ^ b));
    for (int e = 0; e < 12; ++e)
        if (edges[e].corner == low && edges[e].axis == axis)
            return e;
    return -1;
}

// The triangle tables, worked out from the cube instead of typed in. On each face, walked
// counter-clockwise seen from outside the cell, every run of inside corners is cut off by a
// segment from the edge where the walk enters the run to the edge where it leaves it. A face
// with two inside corners diagonally apart thus keeps them apart, whichever cell it is seen
// from, so neighbouring cells agree and the surface has no holes. Each cut edge starts one
// segment and ends another, so the segments close into loops, which are split into fans; a
// loop walked this way runs counter-clockwise seen from outside the inside region.
CellTables make_tables()
{
    CellTables tables;
    int count = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int corner = 0; corner < 8; ++corner)
            if (!(corner & (1 << axis)))
                tables.edges[count++] = {corner, axis};
    // The faces' corners counter-clockwise seen from outside: for the face across axis a,
    // around the axes u, v that follow a cyclically, reversed on the face at a = 0.
    std::array<std::array<int, 4>, 6> faces;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = 1 << (axis + 1) % 3, v = 1 << (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            const int base = side << axis;
            std::array<int, 4> face{base, base | u, base | u | v, base | v};
            if (!side)
                face = {face[0], face[3], face[2], face[1]};
            faces[2 * axis + side] = face;
        }
    }
    for (int inside = 1; inside < 255; ++inside) {
        std::array<int, 12> next;
        next.fill(-1);
        for (const std::array<int, 4> &face : faces) {
            const auto in = [&](int k) { return bool(inside & 1 << face[k % 4]); };
            for (int k = 0; k < 4; ++k) {
                if (in(k) || !in(k + 1))
                    continue;
                int last = k + 1;
                while (in(last + 1))
                    ++last;
                next[edge_between(tables.edges, face[k], face[(k + 1) % 4])]
                    = edge_between(tables.edges, face[last % 4], face[(last + 1) % 4]);
            }
        }
        for (int start = 0; start < 12; ++start) {
            QList<int> loop;
            for (int e = start; next[e] >= 0;) {
                loop.append(e);
                const int following = next[e];
                next[e] = -1;
                e = following;
            }
            for (qsizetype t = 1; t + 1 < loop.size(); ++t)
                tables.triangles[inside].append(std::array<int, 3>{loop[0], loop[t], loop[t + 1]});
        }
    }
    return tables;
}

const CellTables &cell_tables()
{
    static const CellTables tables = make_tables();
    return tables;
}

class SurfaceMaker
{
public:
    SurfaceMaker(const ScalarGrid &grid, float level)
        : m_grid(grid)
        , m_level(level)
        , m_sign(level >= 0 ? 1 : -1)
        , m_counts(grid.box.counts)
    {
        for (auto &layer : m_vertex_of_edge)
            for (auto &axis : layer)
                axis.assign(std::size_t(m_counts[1]) * m_counts[2], -1);
    }

    IsoSurface make()
    {
        const CellTables &tables = cell_tables();
        for (int i = 0; i + 1 < m_counts[0]; ++i) {
            for (int j = 0; j + 1 < m_counts[1]; ++j)
                for (int k = 0; k + 1 < m_counts[2]; ++k) {
                    int inside = 0;
                    for (int c = 0; c < 8; ++c)
                        if (is_inside(m_grid.at(i + (c & 1), j + (c >> 1 & 1), k + (c >> 2 & 1))))
                            inside |= 1 << c;
                    for (const std::array<int, 3> &triangle : tables.triangles[inside])
                        m_surface.triangles.append(
                            std::array<int, 3>{vertex(tables.edges[triangle[0]], i, j, k),
                                vertex(tables.edges[triangle[1]], i, j, k),
                                vertex(tables.edges[triangle[2]], i, j, k)});
                }
            // The far layer's edges become the near layer's.
            std::swap(m_vertex_of_edge[0], m_vertex_of_edge[1]);
            for (auto &axis : m_vertex_of_edge[1])
                std::fill(axis.begin(), axis.end(), -1);
        }
        return m_surface;
    }

private:
    bool is_inside(float value) const { return m_sign * value > m_sign * m_level; }

    // The vertex on a cell's edge, made the first time a cell asks for it.
    int vertex(const CellEdge &edge, int i, int j, int k)
    {
        const int a[3]
            = {i + (edge.corner & 1), j + (edge.corner >> 1 & 1), k + (edge.corner >> 2 & 1)};
        int &index
            = m_vertex_of_edge[edge.corner & 1][edge.axis][std::size_t(a[1]) * m_counts[2] + a[2]];
        if (index >= 0)
            return index;
        int b[3] = {a[0], a[1], a[2]};
        ++b[edge.axis];
        const float fa = m_grid.at(a[0], a[1], a[2]), fb = m_grid.at(b[0], b[1], b[2]);
        const double t = double(m_level - fa) / double(fb - fa);
        const Vec3 ga = gradient(a), gb = gradient(b);
        const Vec3 g{ga.x + t * (gb.x - ga.x), ga.y + t * (gb.y - ga.y), ga.z + t * (gb.z - ga.z)};
        const double length = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
        // Out of the inside region is down the gradient for a positive level.
        const double out = length > 0 ? -m_sign / length : 0;
        const GridBox &box = m_grid.box;
        const double h = box.spacing_bohr;
        double p[3] = {box.origin_bohr.x + a[0] * h, box.origin_bohr.y + a[1] * h,
            box.origin_bohr.z + a[2] * h};
        p[edge.axis] += t * h;
        m_surface.vertices.append(SurfaceVertex{
            {p[0] * angstrom_per_bohr, p[1] * angstrom_per_bohr, p[2] * angstrom_per_bohr},
            {g.x * out, g.y * out, g.z * out}});
        index = int(m_surface.vertices.size() - 1);
        return index;
    }

    // Central differences, one-sided at the grid's faces; per grid step, as only the direction
    // is used.
    Vec3 gradient(const int (&p)[3]) const
    {
        double d[3];
        for (int axis = 0; axis < 3; ++axis) {
            int low[3] = {p[0], p[1], p[2]}, high[3] = {p[0], p[1], p[2]};
            low[axis] = std::max(p[axis] - 1, 0);
            high[axis] = std::min(p[axis] + 1, m_counts[axis] - 1);
            d[axis]
                = (double(m_grid.at(high[0], high[1], high[2])) - m_grid.at(low[0], low[1], low[2]))
                / (high[axis] - low[axis]);
        }
        return {d[0], d[1], d[2]};
    }

    const ScalarGrid &m_grid;
    const float m_level;
    const int m_sign;
    const std::array<int, 3> m_counts;
    // The vertex on each edge starting at a point of the cells' near (0) and far (1) x layers,
    // by axis and the point's (j, k); −1 where none is made yet.
    std::array<std::array<std::vector<int>, 3>, 2> m_vertex_of_edge;
    IsoSurface m_surface;
};

} // namespace

IsoSurface isosurface(const ScalarGrid &grid, float level)
{
    for (int axis = 0; axis < 3; ++axis)
        if (grid.box.counts[axis] < 2)
            return {};
    return SurfaceMaker(grid, level).make();
}
