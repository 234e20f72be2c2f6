#include "orbitals/atomic_units.h"
#include "orbitals/marching_cubes.h"
#include "support/metatypes.h"
#include "support/registered_test.h"

#include <QHash>
#include <cmath>
#include <numbers>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// A grid of `points` along each axis, spacing 1 Bohr, whose border points hold `outside` and
// inner points `inner(i, j, k)`: any surface inside it is closed.
template <typename Inner> ScalarGrid walled_grid(int points, float outside, Inner inner)
{
    ScalarGrid grid{{{}, 1, {points, points, points}}, {}};
    for (int i = 0; i < points; ++i)
        for (int j = 0; j < points; ++j)
            for (int k = 0; k < points; ++k) {
                const bool wall = std::min({i, j, k}) == 0 || std::max({i, j, k}) == points - 1;
                grid.values.push_back(wall ? outside : inner(i, j, k));
            }
    return grid;
}

// Closed and consistently turned: every edge of a triangle is walked back by as many
// triangles as walk it, and no triangle repeats a vertex.
bool closed_and_oriented(const IsoSurface &surface)
{
    QHash<std::pair<int, int>, int> walked;
    for (const std::array<int, 3> &t : surface.triangles) {
        if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0])
            return false;
        for (int e = 0; e < 3; ++e)
            ++walked[{t[e], t[(e + 1) % 3]}];
    }
    for (auto edge = walked.cbegin(); edge != walked.cend(); ++edge)
        if (walked.value({edge.key().second, edge.key().first}) != edge.value())
            return false;
    return !surface.triangles.isEmpty();
}

Vec3 difference(const Vec3 &a, const Vec3 &b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot_product(const Vec3 &a, const Vec3 &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 cross_product(const Vec3 &a, const Vec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

class TestMarchingCubes : public QObject
{
    Q_OBJECT

private slots:
    // ±exp(−r²/w²) cut at the value it has at radius r₀: a sphere around the origin, for the
    // positive lobe at +level and the negative one at −level.
    void wraps_a_sphere_data()
    {
        QTest::addColumn<float>("sign");
        QTest::addColumn<double>("spacing_angstrom");
        QTest::addColumn<Vec3>("origin_bohr"); // so the centre falls between points

        QTest::newRow("positive, 0.2 Å") << 1.0f << 0.2 << Vec3{-3.3, -3.31, -3.29};
        QTest::newRow("negative, 0.2 Å") << -1.0f << 0.2 << Vec3{-3.3, -3.31, -3.29};
        QTest::newRow("positive, 0.35 Å") << 1.0f << 0.35 << Vec3{-3.5, -3.42, -3.61};
    }

    void wraps_a_sphere()
    {
        QFETCH(float, sign);
        QFETCH(double, spacing_angstrom);
        QFETCH(Vec3, origin_bohr);
        const double radius = 2, width = 1.5; // Bohr
        const double h = spacing_angstrom / angstrom_per_bohr;
        const int points = int(-2 * origin_bohr.x / h) + 2;
        ScalarGrid grid{{origin_bohr, h, {points, points, points}}, {}};
        for (int i = 0; i < points; ++i)
            for (int j = 0; j < points; ++j)
                for (int k = 0; k < points; ++k) {
                    const Vec3 p = grid.box.point_bohr(i, j, k);
                    grid.values.push_back(
                        sign * float(std::exp(-dot_product(p, p) / (width * width))));
                }

        const IsoSurface surface
            = isosurface(grid, sign * float(std::exp(-radius * radius / (width * width))));

        QVERIFY(closed_and_oriented(surface));
        const double radius_angstrom = radius * angstrom_per_bohr;
        double off_radius = 0;
        for (const SurfaceVertex &vertex : surface.vertices) {
            const Vec3 &p = vertex.position_angstrom;
            const double r = std::sqrt(dot_product(p, p));
            off_radius = std::max(off_radius, std::abs(r - radius_angstrom));
            QVERIFY(std::abs(dot_product(vertex.normal, vertex.normal) - 1) < 1e-9);
            QVERIFY(dot_product(vertex.normal, p) > 0.99 * r);
        }
        QVERIFY2(off_radius < 0.15 * spacing_angstrom, qPrintable(QString::number(off_radius)));
        double area = 0;
        for (const std::array<int, 3> &t : surface.triangles) {
            const Vec3 &a = surface.vertices[t[0]].position_angstrom;
            const Vec3 turned
                = cross_product(difference(surface.vertices[t[1]].position_angstrom, a),
                    difference(surface.vertices[t[2]].position_angstrom, a));
            area += std::sqrt(dot_product(turned, turned)) / 2;
            QVERIFY(dot_product(turned, a) > 0); // counter-clockwise seen from outside
        }
        const double sphere = 4 * std::numbers::pi * radius_angstrom * radius_angstrom;
        QVERIFY2(std::abs(area / sphere - 1) < 0.01, qPrintable(QString::number(area / sphere)));
    }

    // Each of the 254 ways a cell can be cut, alone among outside points, closes; so does a
    // field of noise, where neighbouring cells must agree on every face.
    void every_surface_closes()
    {
        for (int inside = 1; inside < 255; ++inside) {
            const ScalarGrid cell = walled_grid(4, -1, [inside](int i, int j, int k) {
                const int corner = (i - 1) + 2 * (j - 1) + 4 * (k - 1);
                return inside & 1 << corner ? 1.0f : -1.0f;
            });
            QVERIFY2(closed_and_oriented(isosurface(cell, 0)), qPrintable(QString::number(inside)));
        }
        std::mt19937 random(20261218);
        std::uniform_real_distribution<float> noise(-1, 1);
        const ScalarGrid noisy = walled_grid(12, 0, [&](int, int, int) { return noise(random); });
        for (float level : {0.3f, -0.3f})
            QVERIFY(closed_and_oriented(isosurface(noisy, level)));
    }
};

VELQUIN_TEST(TestMarchingCubes)
#include "test_marching_cubes.moc"
