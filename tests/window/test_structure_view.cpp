/*
 * Drives a real StructureView with recorded and hand-written molecules and checks it in two ways:
 * by what it reports about atoms on the screen and in depth, and by the colours of pixels in a
 * grabbed or saved picture. Input goes in as synthesised mouse and wheel events or straight
 * through the view's own methods. Each test builds its own ShownView, so no rotation, zoom or
 * playing mode carries over to the next. The view has to be exposed at its fixed 400 by 300 size
 * before anything is measured, as some expected values are pixels of that size.
 */
#include "chem/g98.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/scripted_dialogs.h"
#include "window/structure_painter.h"
#include "window/structure_view.h"

#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Drops everything but the molecule; tests that need the vibrational modes call read_g98
// themselves.
Molecule g98_molecule(const QString &folder)
{
    return read_g98(recorded(folder + u"/g98.out"_s)).molecule;
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double distance(const Vec3 &a, const Vec3 &b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The one of `candidates` nearest to `pixel`: shading lightens and darkens a colour, but it
// stays nearer to its own element's colour than to the others.
int nearest_element(QColor pixel, const QList<int> &candidates)
{
    int best = 0;
    // A colour distance is at most about 442 (255 times the root of 3), so the first candidate
    // always replaces this start value; only an empty list returns 0.
    double best_distance = 1e9;
    for (int candidate : candidates) {
        const QColor c = element_colour(candidate);
        const double d
            = std::hypot(pixel.red() - c.red(), pixel.green() - c.green(), pixel.blue() - c.blue());
        if (d < best_distance) {
            best = candidate;
            best_distance = d;
        }
    }
    return best;
}

// Lists each element once, in the order of its first atom: water with its oxygen first gives {8,
// 1}.
QList<int> elements_of(const Molecule &molecule)
{
    QList<int> elements;
    for (const Atom &atom : molecule.atoms) {
        if (!elements.contains(atom.atomic_number))
            elements.append(atom.atomic_number);
    }
    return elements;
}

// Sends a press and one move but no release, so the button still counts as held afterwards. Both
// events are delivered before sendEvent returns, and the caller can measure the new view at once.
void drag(QWidget &widget, QPointF from, QPointF by)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, widget.mapToGlobal(from), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent move(QEvent::MouseMove, from + by, widget.mapToGlobal(from + by), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

// Qt counts the wheel in eighths of a degree and a usual notch is 15 degrees, hence 120 a notch.
// Positive notches zoom in.
void wheel(QWidget &widget, int notches)
{
    const QPointF at(widget.width() / 2, widget.height() / 2);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &event);
}

struct ShownView
{
    ShownView()
    {
        view.resize(400, 300);
        view.show();
        // QVERIFY would only return from this constructor and let the test go on with a view that
        // is not on the screen, so a failure ends the program instead.
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("the view was not shown");
    }

    // Declared before the view, which is built with it: members are destroyed in reverse order, so
    // the dialogs outlive the view.
    ScriptedDialogs dialogs;
    StructureView view{dialogs};
};

} // namespace

class TestStructureView : public QObject
{
    Q_OBJECT

private slots:
    // Flat molecules are shown face-on at first, so every atom is visible and every distance on
    // the screen is the true one at the same scale.
    void atoms_are_drawn_where_they_are_data()
    {
        QTest::addColumn<Molecule>("molecule");
        QTest::newRow("water") << g98_molecule(u"water_ohess"_s);
        QTest::newRow("planar ammonia") << g98_molecule(u"ammonia_planar_ohess"_s);
    }

    void atoms_are_drawn_where_they_are()
    {
        QFETCH(Molecule, molecule);
        ShownView shown;
        shown.view.set_molecule(molecule);
        const QImage image = shown.view.grab().toImage();

        const QList<Atom> &atoms = molecule.atoms;
        // The scale is taken from the first pair of atoms and every pair is then held to it, so
        // the test needs no knowledge of how the view fits a molecule into its size.
        const double scale = distance(shown.view.atom_on_screen(0), shown.view.atom_on_screen(1))
            / distance(atoms[0].position, atoms[1].position);
        for (int i = 0; i < atoms.size(); ++i) {
            const QPointF centre = shown.view.atom_on_screen(i);
            QVERIFY(shown.view.rect().contains(centre.toPoint()));
            QCOMPARE(nearest_element(image.pixelColor(centre.toPoint()), elements_of(molecule)),
                atoms[i].atomic_number);
            for (int j = i + 1; j < atoms.size(); ++j) {
                const double on_screen = distance(centre, shown.view.atom_on_screen(j)) / scale;
                QVERIFY2(
                    std::abs(on_screen - distance(atoms[i].position, atoms[j].position)) < 0.02,
                    qPrintable(u"atoms %1 and %2"_s.arg(i).arg(j)));
            }
        }
        QCOMPARE(image.pixelColor(5, image.height() - 5), QColor(Qt::white));
    }

    // Two atoms one behind the other after a quarter turn: the nearer one covers the other.
    void the_nearer_atom_covers_the_farther_data()
    {
        QTest::addColumn<double>("drag");
        QTest::newRow("turned right") << 180.0;
        QTest::newRow("turned left") << -180.0;
    }

    void the_nearer_atom_covers_the_farther()
    {
        // Hides the helper drag() in this test, which turns the view through rotate_by_drag
        // instead.
        QFETCH(double, drag);
        ShownView shown;
        shown.view.set_molecule(Molecule{{{6, {0, 0, 0}}, {8, {2.5, 0, 0}}}});
        // At half a degree a pixel, 180 pixels make 90 degrees: the line between the atoms, along
        // x, ends up in the line of sight and both fall on the same spot.
        shown.view.rotate_by_drag({drag, 0});
        QVERIFY(distance(shown.view.atom_on_screen(0), shown.view.atom_on_screen(1)) < 1);
        // The atom with the greater depth is nearer to the viewer. The two rows turn opposite ways
        // and so bring a different atom to the front; painting in list order would fail one of
        // them.
        const int nearer = shown.view.atom_depth(0) > shown.view.atom_depth(1) ? 6 : 8;
        const QImage image = shown.view.grab().toImage();
        QCOMPARE(nearest_element(image.pixelColor(shown.view.atom_on_screen(0).toPoint()), {6, 8}),
            nearer);
    }

    void drag_rotates_wheel_zooms_and_reset_returns()
    {
        ShownView shown;
        StructureView &view = shown.view;
        view.set_molecule(g98_molecule(u"water_ohess"_s));
        const QList<QPointF> fitted
            = {view.atom_on_screen(0), view.atom_on_screen(1), view.atom_on_screen(2)};

        // Half a degree a pixel: a quarter turn about the vertical puts the two hydrogens, side
        // by side before, one behind the other.
        drag(view, {200, 150}, {180, 0});
        QVERIFY(distance(view.atom_on_screen(1), view.atom_on_screen(2)) < 1);
        QVERIFY(std::abs(view.atom_depth(1) - view.atom_depth(2)) > 1.5);

        const double before = distance(view.atom_on_screen(0), view.atom_on_screen(1));
        wheel(view, 1);
        QVERIFY(std::abs(distance(view.atom_on_screen(0), view.atom_on_screen(1)) / before - 1.15)
            < 1e-3);
        // One notch up and two down leave one down in all, 1/1.15 or about 0.87 of the first size.
        // Steps that added up instead of multiplying would give 0.85 and fail.
        wheel(view, -2);
        QVERIFY(
            std::abs(distance(view.atom_on_screen(0), view.atom_on_screen(1)) / before - 1 / 1.15)
            < 1e-3);

        view.reset_view();
        for (int i = 0; i < 3; ++i)
            QVERIFY(distance(view.atom_on_screen(i), fitted[i]) < 0.01);
    }

    // Zoomed in, spheres too large to keep a copy of are painted directly.
    void a_close_view_still_paints_the_atom()
    {
        ShownView shown;
        shown.view.set_molecule(Molecule{{{8, {1, 2, 3}}}});
        wheel(shown.view, 3);
        const QImage image = shown.view.grab().toImage();
        const QPointF centre = shown.view.atom_on_screen(0);
        // A single atom is centred whatever its coordinates, so it sits in the middle of the 400
        // by 300 view.
        QCOMPARE(centre, QPointF(200, 150));
        QCOMPARE(nearest_element(image.pixelColor(centre.toPoint()), {1, 8}), 8);
        QCOMPARE(nearest_element(image.pixelColor(centre.toPoint() + QPoint(0, 60)), {1, 8}), 8);
    }

    void frames_of_the_same_molecule_keep_the_view_data()
    {
        QTest::addColumn<Molecule>("next");
        QTest::addColumn<bool>("view_kept");

        QTest::newRow("the next frame of the trajectory")
            << recorded_frames(u"water_md/xtb.trj"_s)[1].molecule << true;
        QTest::newRow("another molecule") << g98_molecule(u"ammonia_planar_ohess"_s) << false;
        // Water's own atoms with the oxygen in the middle of the list: the order of the elements
        // decides, not just which ones there are.
        QTest::newRow("the same atoms in another order")
            << Molecule{{{1, {0, 0.757, -0.469}}, {8, {0, 0, 0.117}}, {1, {0, -0.757, -0.469}}}}
            << false;
    }

    void frames_of_the_same_molecule_keep_the_view()
    {
        QFETCH(Molecule, next);
        QFETCH(bool, view_kept);
        ShownView shown;
        shown.view.set_molecule(recorded_frames(u"water_md/xtb.trj"_s)[0].molecule);
        shown.view.rotate_by_drag({180, 0});

        shown.view.set_molecule(next);

        // Fitted again, a flat molecule lies face-on: all its atoms at the same depth.
        double deepest = 0;
        // The quarter turn leaves the two hydrogens about 1.5 apart in depth, so if it is kept at
        // least one lies about 0.75 from the middle. A new fit brings every depth near 0, and 0.5
        // tells the two apart.
        for (int i = 0; i < next.atoms.size(); ++i)
            deepest = std::max(deepest, std::abs(shown.view.atom_depth(i)));
        QCOMPARE(deepest > 0.5, view_kept);
    }

    void plays_a_mode_that_fits_data()
    {
        QTest::addColumn<QList<Vec3>>("displacements");
        QTest::addColumn<bool>("plays");

        QTest::newRow("water's bending mode")
            << read_g98(recorded(u"water_ohess/g98.out"_s)).modes[0].displacements << true;
        QTest::newRow("a mode of another molecule")
            << read_g98(recorded(u"ammonia_planar_ohess/g98.out"_s)).modes[0].displacements
            << false;
        QTest::newRow("no displacements") << QList<Vec3>() << false;
        // The right number of displacements, but none that moves an atom.
        QTest::newRow("all zero") << QList<Vec3>(3) << false;
    }

    void plays_a_mode_that_fits()
    {
        QFETCH(QList<Vec3>, displacements);
        QFETCH(bool, plays);
        ShownView shown;
        const Molecule water = g98_molecule(u"water_ohess"_s);
        shown.view.set_molecule(water);

        shown.view.play_mode(displacements);

        QCOMPARE(shown.view.is_playing_mode(), plays);
        if (!plays) {
            QCOMPARE(shown.view.shown_molecule(), water);
            return;
        }
        // The swing runs on the event loop, so the first moved atoms show only after some waiting.
        QTRY_VERIFY(shown.view.shown_molecule() != water);
        // The swing never takes an atom further than 0.35 Å from its place.
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(17);
            for (int atom = 0; atom < 3; ++atom)
                QVERIFY(distance(shown.view.shown_molecule().atoms[atom].position,
                            water.atoms[atom].position)
                    <= 0.35 + 1e-9);
        }
        shown.view.stop_mode();
        QVERIFY(!shown.view.is_playing_mode());
        QCOMPARE(shown.view.shown_molecule(), water);

        shown.view.play_mode(displacements);
        // Setting a molecule ends the swing even when it is the same one.
        shown.view.set_molecule(water);
        QVERIFY(!shown.view.is_playing_mode());
    }

    // The planar ammonia's imaginary mode moves every atom along the molecule's normal, the
    // line of sight of the face-on view: chosen, the view turns so that the swing shows across
    // the screen, and the user can still turn it further.
    void a_chosen_mode_swings_across_the_screen()
    {
        ShownView shown;
        // Kept whole because `umbrella` refers into its modes and must not outlive them.
        const G98Read ammonia = read_g98(recorded(u"ammonia_planar_ohess/g98.out"_s));
        shown.view.set_molecule(ammonia.molecule);
        const QList<Vec3> &umbrella = ammonia.modes[0].displacements;

        shown.view.play_mode(umbrella);

        // Swinging 0.35 Å either way, some atom travels tens of pixels across the view.
        QList<QList<QPointF>> places(ammonia.molecule.atoms.size());
        for (int i = 0; i < 40; ++i) {
            QTest::qWait(17);
            for (int atom = 0; atom < places.size(); ++atom)
                places[atom] << shown.view.atom_on_screen(atom);
        }
        // Compares every two sampled places of an atom, since the first sample may lie anywhere in
        // the swing and need not be an end of it.
        double farthest = 0;
        for (const QList<QPointF> &atom : places) {
            for (QPointF a : atom) {
                for (QPointF b : atom)
                    farthest = std::max(farthest, distance(a, b));
            }
        }
        QVERIFY2(farthest > 20, qPrintable(u"%1 pixels"_s.arg(farthest)));
        // No events are handled between this reading and the next, so the change comes from the
        // drag and not from the swing.
        const QPointF before_drag = shown.view.atom_on_screen(1);
        shown.view.rotate_by_drag({40, 0});
        QVERIFY(distance(shown.view.atom_on_screen(1), before_drag) > 1);
    }

    void saves_the_picture_data()
    {
        QTest::addColumn<QString>("answer"); // a name in a temporary folder; empty: cancelled
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("box");

        QTest::newRow("saved") << u"water.png"_s << true << QString();
        QTest::newRow("cancelled") << QString() << false << QString();
        QTest::newRow("folder missing") << u"missing/water.png"_s << false << u"保存图片失败：\n"_s;
    }

    void saves_the_picture()
    {
        QFETCH(QString, answer);
        QFETCH(bool, written);
        QFETCH(QString, box);
        QTemporaryDir folder;
        ShownView shown;
        const Molecule water = g98_molecule(u"water_ohess"_s);
        shown.view.set_molecule(water);
        // filePath of an empty name would give the folder itself, which exists; a cancelled dialog
        // has to answer with an empty path.
        const QString path = answer.isEmpty() ? QString() : folder.filePath(answer);
        shown.dialogs.file_answers = {path};

        shown.view.save_picture();

        QCOMPARE(shown.dialogs.file_requests.size(), 1);
        QCOMPARE(shown.dialogs.file_requests[0].title, u"保存图片"_s);
        QCOMPARE(shown.dialogs.file_requests[0].default_suffix, u"png"_s);
        QCOMPARE(QFileInfo::exists(path), written);
        QCOMPARE(shown.dialogs.boxes.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(shown.dialogs.boxes[0].kind, Dialogs::Box::Error);
            QCOMPARE(shown.dialogs.boxes[0].title, u"ERROR"_s);
            QVERIFY(shown.dialogs.boxes[0].text.startsWith(box));
            // The text has to go on after the fixed words, so that something about the failure
            // follows them.
            QVERIFY(shown.dialogs.boxes[0].text.size() > box.size());
        }
        if (written) {
            const QImage picture(path, "PNG");
            // The file holds twice the view's pixels each way, here 800 by 600, so the place of an
            // atom on the screen is doubled below before its colour is read.
            QCOMPARE(picture.size(), shown.view.size() * 2);
            QCOMPARE(nearest_element(
                         picture.pixelColor((shown.view.atom_on_screen(0) * 2).toPoint()), {1, 8}),
                8);
        }
    }
};

VELQUIN_TEST(TestStructureView)
#include "test_structure_view.moc"
