// The page "轨道" fed by the molden.input of real xtb runs: the levels and energies against what
// the same runs printed, the orbital's surfaces against the chemistry of the molecule, and every
// action while a grid is being computed.
#include "chem/principal_axes.h"
#include "orbitals/orbital_levels.h"
#include "support/files.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/scripted_dialogs.h"
#include "window/orbital_diagram.h"
#include "window/orbital_panel.h"
#include "window/structure_view.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int orbital_wait_ms = 30'000;

QString molden_of(const QString &molecule)
{
    return recorded_path(u"orbitals/%1.molden"_s.arg(molecule));
}

double along(const Vec3 &point, const Vec3 &origin, const Vec3 &axis)
{
    return (point.x - origin.x) * axis.x + (point.y - origin.y) * axis.y
        + (point.z - origin.z) * axis.z;
}

// The signed distances of a surface's vertices from the molecule's plane: their smallest and
// largest.
std::pair<double, double> across_plane(const IsoSurface &surface, const PrincipalAxes &plane)
{
    double low = 1e9, high = -1e9;
    for (const SurfaceVertex &vertex : surface.vertices) {
        const double d = along(vertex.position_angstrom, plane.centre, plane.axes[2]);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    return {low, high};
}

} // namespace

// The page in a window of its own. Outside the file's namespace: the test class holds it.
struct OrbitalPage
{
    OrbitalPage()
    {
        panel.resize(900, 560);
        panel.show();
    }
    template <typename T> T *widget(const char *name)
    {
        return panel.findChild<T *>(QString::fromLatin1(name));
    }
    StructureView *view() { return widget<StructureView>("orbital_view"); }
    QTableView *table() { return widget<QTableView>("orbital_table"); }
    QString status() { return widget<QLabel>("orbital_status")->text(); }
    // The surfaces drawn now; empty while none is.
    QList<SurfaceLayer> surfaces() { return view()->look().surfaces; }
    int selected_row()
    {
        const QModelIndexList rows = table()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    QString cell(int row, int column)
    {
        return table()->model()->index(row, column).data().toString();
    }
    bool wait_for_surfaces(const QString &name)
    {
        return QTest::qWaitFor(
            [&] { return !surfaces().isEmpty() && status().startsWith(name + u"（"_s); },
            orbital_wait_ms);
    }

    ScriptedDialogs dialogs;
    OrbitalPanel panel{dialogs};
};

class TestOrbitalPanel : public QObject
{
    Q_OBJECT

private slots:
    // The HOMOs of ethylene (the π orbital) and water (the out-of-plane lone pair on O) change
    // sign across the molecular plane: one lobe on each side, none in the plane.
    void opens_on_the_homo_data()
    {
        QTest::addColumn<QString>("molecule");
        QTest::addColumn<QString>("homo_ev"); // as xtb printed it
        QTest::newRow("ethylene") << u"ethylene"_s << u"−11.2324"_s;
        QTest::newRow("water") << u"water"_s << u"−12.1772"_s;
    }

    void opens_on_the_homo()
    {
        QFETCH(QString, molecule);
        OrbitalPage page;
        page.panel.show_orbitals(molden_of(molecule));
        QVERIFY(page.wait_for_surfaces(u"HOMO"_s));

        const int row = page.selected_row();
        QCOMPARE(page.cell(row, 0), u"HOMO"_s);
        QTEST(page.cell(row, 2), "homo_ev");
        QCOMPARE(page.cell(row, 3), u"2.0000"_s);
        QCOMPARE(page.cell(row - 1, 0), u"LUMO"_s);

        const Molecule shown = page.view()->shown_molecule();
        const PrincipalAxes plane = principal_axes(shown);
        const QList<SurfaceLayer> surfaces = page.surfaces();
        QCOMPARE(surfaces.size(), 2);
        const auto [positive_low, positive_high] = across_plane(surfaces[0].surface, plane);
        const auto [negative_low, negative_high] = across_plane(surfaces[1].surface, plane);
        QVERIFY(
            !surfaces[0].surface.triangles.isEmpty() && !surfaces[1].surface.triangles.isEmpty());
        // Each lobe wholly on its own side of the plane.
        const bool positive_above = positive_low > 0 && negative_high < 0;
        const bool positive_below = positive_high < 0 && negative_low > 0;
        QVERIFY2(positive_above || positive_below,
            qPrintable(u"+ from %1 to %2 Å, − from %3 to %4 Å"_s.arg(positive_low)
                           .arg(positive_high)
                           .arg(negative_low)
                           .arg(negative_high)));
        if (molecule == u"water"_s) {
            // Over the oxygen: the lobe's middle is nearer O than either H.
            Vec3 middle;
            const QList<SurfaceVertex> &vertices = surfaces[0].surface.vertices;
            for (const SurfaceVertex &vertex : vertices) {
                middle.x += vertex.position_angstrom.x / vertices.size();
                middle.y += vertex.position_angstrom.y / vertices.size();
                middle.z += vertex.position_angstrom.z / vertices.size();
            }
            const auto distance = [&middle](const Atom &atom) {
                return std::hypot(middle.x - atom.position.x, middle.y - atom.position.y,
                    middle.z - atom.position.z);
            };
            QCOMPARE(shown.atoms[0].atomic_number, 8);
            QVERIFY(distance(shown.atoms[0]) < distance(shown.atoms[1]) - 0.3);
            QVERIFY(distance(shown.atoms[0]) < distance(shown.atoms[2]) - 0.3);
        }
    }

    // The diagram, the table and the isovalue choose what the view shows, each kept in step.
    void shows_the_orbital_chosen()
    {
        OrbitalPage page;
        page.panel.show_orbitals(molden_of(u"ethylene"_s));
        QVERIFY(page.wait_for_surfaces(u"HOMO"_s));
        auto *diagram = page.widget<OrbitalDiagram>("orbital_diagram");

        const QRectF lumo = diagram->level_line(Spin::alpha, 6);
        QVERIFY(!lumo.isEmpty());
        QTest::mouseClick(diagram, Qt::LeftButton, {}, lumo.center().toPoint());
        QVERIFY(page.wait_for_surfaces(u"LUMO"_s));
        QCOMPARE(page.cell(page.selected_row(), 0), u"LUMO"_s);

        page.table()->selectRow(page.selected_row() + 2); // HOMO−1
        QVERIFY(page.wait_for_surfaces(u"HOMO−1"_s));
        const qsizetype vertices = page.surfaces()[0].surface.vertices.size();

        page.widget<QDoubleSpinBox>("isovalue")->setValue(0.1);
        QTRY_VERIFY_WITH_TIMEOUT(page.status().contains(u"±0.100 a.u."_s), orbital_wait_ms);
        QVERIFY(page.surfaces()[0].surface.vertices.size() < vertices);
        QVERIFY(page.status().contains(u"格点间距 0.2 Å"_s));

        // The grid shown, as a cube file; a place that cannot be written says so.
        QTemporaryDir folder;
        const QString cube = folder.filePath(u"homo-1.cube"_s);
        page.dialogs.file_answers << cube << folder.filePath(u"missing/x.cube"_s);
        auto *save = page.widget<QPushButton>("save_cube_button");
        QVERIFY(save->isEnabled());
        save->click();
        const QList<QByteArray> lines = read_all(cube).split('\n');
        QCOMPARE(lines.value(0), "Velquin: HOMO-1 (-11.7857 eV)"_ba);
        QCOMPARE(lines.value(2).simplified().split(' ').value(0), "6"_ba); // the atoms
        QVERIFY(page.dialogs.boxes.isEmpty());
        save->click();
        QCOMPARE(page.dialogs.boxes.size(), 1);
        QVERIFY(page.dialogs.boxes[0].text.startsWith(u"保存立方体文件失败："_s));
    }

    void says_why_there_is_nothing_data()
    {
        QTest::addColumn<QByteArray>("molden"); // empty: no file
        QTest::addColumn<QString>("note");
        QTest::newRow("no molden.input") << QByteArray() << u"勾选“输出Molden文件”"_s;
        QTest::newRow("not a molden file")
            << "[Atoms] AU\nO 1 8 x y z\n"_ba << u"无法读取 molden.input："_s;
    }

    void says_why_there_is_nothing()
    {
        QFETCH(QByteArray, molden);
        QTemporaryDir folder;
        QString path;
        if (!molden.isEmpty()) {
            path = folder.filePath(u"molden.input"_s);
            QVERIFY(write_file(path, molden));
        }
        OrbitalPage page;
        page.panel.show_orbitals(path);
        QFETCH(QString, note);
        auto *shown = page.widget<QLabel>("orbital_note");
        QTRY_VERIFY2(shown->isVisible() && shown->text().contains(note), qPrintable(shown->text()));
    }

    // Every action while the file is read and while the first grid is computed: whichever
    // answer comes first, the page ends showing what was asked last, nothing answers late into
    // a page that has moved on, and nothing outlives the page.
    void every_action_while_orbitals_are_worked_on_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("reading"); // else computing the HOMO's grid
        for (const bool reading : {true, false}) {
            const char *stage = reading ? "reading" : "computing";
            for (const char *action : {"choose", "isovalue", "clear", "reload", "destroy"})
                QTest::addRow("%s, %s", stage, action) << QString::fromLatin1(action) << reading;
        }
    }

    void every_action_while_orbitals_are_worked_on()
    {
        QFETCH(QString, action);
        QFETCH(bool, reading);
        auto page = std::make_unique<OrbitalPage>();
        page->panel.show_orbitals(molden_of(u"sf6"_s));
        if (!reading) {
            // The levels are shown in the same turn as the HOMO's grid is asked for.
            QVERIFY(QTest::qWaitFor(
                [&] { return page->table()->model()->rowCount() > 0; }, orbital_wait_ms));
        }
        if (action == u"choose"_s) {
            // Before the levels are known there is nothing to choose: the page opens on the HOMO.
            page->panel.choose(Spin::alpha, 24);
            QVERIFY(page->wait_for_surfaces(reading ? u"HOMO"_s : u"LUMO"_s));
        } else if (action == u"isovalue"_s) {
            page->widget<QDoubleSpinBox>("isovalue")->setValue(0.08);
            QVERIFY(page->wait_for_surfaces(u"HOMO"_s));
            QTRY_VERIFY(page->status().contains(u"±0.080 a.u."_s));
        } else if (action == u"clear"_s) {
            page->panel.clear();
            QTest::qWait(300);
            QVERIFY(page->surfaces().isEmpty());
            QCOMPARE(page->table()->model()->rowCount(), 0);
            QVERIFY(page->widget<QLabel>("orbital_note")->isVisible());
        } else if (action == u"reload"_s) {
            page->panel.show_orbitals(molden_of(u"water"_s));
            QVERIFY(page->wait_for_surfaces(u"HOMO"_s));
            QCOMPARE(page->view()->shown_molecule().atoms.size(), 3);
            QCOMPARE(page->table()->model()->rowCount(), 6);
        } else {
            page.reset();
            QTest::qWait(100);
        }
    }
};

VELQUIN_TEST(TestOrbitalPanel)
#include "test_orbital_panel.moc"
