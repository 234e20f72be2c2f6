#include "chem/principal_axes.h"
#include "support/metatypes.h"
#include "support/recorded.h"
#include "support/registered_test.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

double dot(const Vec3 &a, const Vec3 &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 cross(const Vec3 &a, const Vec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double spread_along(const Molecule &molecule, const Vec3 &centre, const Vec3 &axis)
{
    double sum = 0;
    for (const Atom &atom : molecule.atoms) {
        const Vec3 d{
            atom.position.x - centre.x, atom.position.y - centre.y, atom.position.z - centre.z};
        sum += dot(d, axis) * dot(d, axis);
    }
    return sum;
}

// How much of the displacements lies along `axis`: a share of their squares, from 0 to 1.
double share_along(const QList<Vec3> &displacements, const Vec3 &axis)
{
    double along = 0, all = 0;
    for (const Vec3 &d : displacements) {
        along += dot(d, axis) * dot(d, axis);
        all += dot(d, d);
    }
    return along / all;
}

} // namespace

class TestPrincipalAxes : public QObject
{
    Q_OBJECT

private slots:
    void finds_a_right_handed_set_ordered_by_extent_data()
    {
        QTest::addColumn<Molecule>("molecule");
        QTest::addColumn<Vec3>("first_axis"); // up to its sign; zero when not checked

        // Water lies in the yz plane, its hydrogens apart along y.
        QTest::newRow("water") << recorded_molecule(u"water.xyz"_s) << Vec3{0, 1, 0};
        QTest::newRow("ethanol") << recorded_molecule(u"ethanol_obabel.xyz"_s) << Vec3{};
        QTest::newRow("optimisation's last frame")
            << recorded_frames(u"ethanol_opt/xtbopt.log"_s).last().molecule << Vec3{};
        QTest::newRow("one atom") << Molecule{{{6, {1, 2, 3}}}} << Vec3{1, 0, 0};
        QTest::newRow("a line along z")
            << Molecule{{{6, {0, 0, -1}}, {8, {0, 0, 0.2}}, {8, {0, 0, 1.4}}}} << Vec3{0, 0, 1};
    }

    void finds_a_right_handed_set_ordered_by_extent()
    {
        QFETCH(Molecule, molecule);
        QFETCH(Vec3, first_axis);

        const PrincipalAxes found = principal_axes(molecule);

        const auto &[a, b, c] = found.axes;
        for (const Vec3 &axis : found.axes)
            QVERIFY(std::abs(dot(axis, axis) - 1) < 1e-9);
        QVERIFY(std::abs(dot(a, b)) < 1e-9);
        const Vec3 a_cross_b = cross(a, b);
        QVERIFY(dot(a_cross_b, c) > 1 - 1e-9);
        QVERIFY(spread_along(molecule, found.centre, a)
            >= spread_along(molecule, found.centre, b) - 1e-9);
        QVERIFY(spread_along(molecule, found.centre, b)
            >= spread_along(molecule, found.centre, c) - 1e-9);
        if (first_axis != Vec3{})
            QVERIFY(std::abs(std::abs(dot(a, first_axis)) - 1) < 1e-9);
    }

    // Seen along its third axis, a mode's motion lies across the screen: the planar ammonia's
    // imaginary mode, the umbrella, moves every atom along the molecule's normal, the very
    // direction in which the face-on view looks.
    void turns_a_mode_across_the_line_of_sight_data()
    {
        QTest::addColumn<QString>("hessian"); // the folder of a recorded Hessian
        QTest::addColumn<int>("mode"); // from 0 among its vibrations
        QTest::addColumn<double>("face_on_share"); // along the face-on view's line of sight
        // Å between the two atoms closest on the screen, at least: edge-on, the umbrella's
        // atoms stand in a line, turned so that no hydrogen hides behind the nitrogen.
        QTest::addColumn<double>("apart");

        QTest::newRow("planar ammonia, the imaginary umbrella")
            << u"ammonia_planar_ohess"_s << 0 << 1.0 << 0.2;
        QTest::newRow("planar ammonia, an in-plane bend")
            << u"ammonia_planar_ohess"_s << 1 << 0.0 << 0.8;
        QTest::newRow("water, the bend") << u"water_ohess"_s << 0 << 0.0 << 0.8;
        QTest::newRow("water, the asymmetric stretch") << u"water_ohess"_s << 2 << 0.0 << 0.8;
    }

    void turns_a_mode_across_the_line_of_sight()
    {
        QFETCH(QString, hessian);
        QFETCH(int, mode);
        QFETCH(double, face_on_share);
        QFETCH(double, apart);
        const G98Read g98 = read_g98(recorded(hessian + u"/g98.out"_s));
        const QList<Vec3> &displacements = g98.modes.at(mode).displacements;

        const PrincipalAxes face_on = principal_axes(g98.molecule);
        const PrincipalAxes turned = mode_axes(g98.molecule, displacements);

        QVERIFY(std::abs(share_along(displacements, face_on.axes[2]) - face_on_share) < 0.01);
        QVERIFY(share_along(displacements, turned.axes[2]) < 0.01);
        QVERIFY(share_along(displacements, turned.axes[0]) >= 0.5);
        const auto &[a, b, c] = turned.axes;
        for (const Vec3 &axis : turned.axes)
            QVERIFY(std::abs(dot(axis, axis) - 1) < 1e-9);
        QVERIFY(std::abs(dot(a, b)) < 1e-9);
        QVERIFY(dot(cross(a, b), c) > 1 - 1e-9);
        QCOMPARE(turned.centre, face_on.centre);
        const QList<Atom> &atoms = g98.molecule.atoms;
        for (qsizetype i = 0; i < atoms.size(); ++i) {
            for (qsizetype j = i + 1; j < atoms.size(); ++j) {
                const Vec3 d{atoms[i].position.x - atoms[j].position.x,
                    atoms[i].position.y - atoms[j].position.y,
                    atoms[i].position.z - atoms[j].position.z};
                QVERIFY(std::hypot(dot(d, a), dot(d, b)) >= apart);
            }
        }
    }
};

VELQUIN_TEST(TestPrincipalAxes)
#include "test_principal_axes.moc"
