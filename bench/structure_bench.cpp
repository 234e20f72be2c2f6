#include "structure_bench.h"

#include "chem/bonds.h"
#include "median.h"
#include "orbitals/marching_cubes.h"
#include "orbitals/molden_file.h"
#include "support/scripted_dialogs.h"
#include "window/structure_view.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

constexpr QSize view_size(800, 600);

// A box of 334 water molecules on a 7×7×7 grid, each turned its own way: 1,002 atoms, compact
// like most structures of that size, so the spheres fill the view as they would.
Molecule water_box()
{
    Molecule box;
    const Vec3 water[3] = {{0, 0, 0.117}, {0, 0.757, -0.469}, {0, -0.757, -0.469}};
    for (int i = 0; i < 334; ++i) {
        // About z by the golden angle, then about x, so no two neighbours are turned alike.
        const double cz = std::cos(i * 2.399963), sz = std::sin(i * 2.399963);
        const double cx = std::cos(i * 1.7), sx = std::sin(i * 1.7);
        const Vec3 place{(i % 7) * 3.1, (i / 7 % 7) * 3.1, (i / 49) * 3.1};
        for (int atom = 0; atom < 3; ++atom) {
            const Vec3 &p = water[atom];
            const double x = cz * p.x - sz * p.y, y = sz * p.x + cz * p.y;
            box.atoms.append(Atom{atom == 0 ? 8 : 1,
                {place.x + x, place.y + cx * y - sx * p.z, place.z + sx * y + cx * p.z}});
        }
    }
    return box;
}

double time_ms(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Frames of `view` turned while painted, each beside the baseline: its atoms as plain circles,
// so that both see the same load on the machine. Painting cannot fail.
PairedRatio rotated_frames(int frames, StructureView &view, int atoms)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    return *measure_pairs(
        frames,
        [&] {
            view.rotate_by_drag({4, 1.5});
            return time_ms([&] { view.render(&image); });
        },
        [&] {
            return time_ms([&] {
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(Qt::gray);
                for (int atom = 0; atom < atoms; ++atom)
                    painter.drawEllipse(view.atom_on_screen(atom), 6, 6);
            });
        });
}

} // namespace

StructureFrameResult bench_structure_frame(int frames)
{
    const Molecule box = water_box();
    StructureFrameResult result;
    result.atoms = int(box.atoms.size());
    result.frames = frames;

    QList<double> bond_times;
    for (int round = 0; round < frames; ++round)
        bond_times.append(time_ms([&] { result.bonds = int(find_bonds(box).size()); }));
    result.bonds_ms = median(bond_times);

    // The view paints into an image as the offscreen platform's backing store does.
    ScriptedDialogs dialogs;
    StructureView view(dialogs);
    view.resize(view_size);
    view.set_molecule(box);
    result.frame = rotated_frames(frames, view, result.atoms);
    return result;
}

IsosurfaceFrameResult bench_isosurface_frame(int frames, const MoldenFile &file)
{
    const std::atomic_bool never = false;
    const QList<ScalarGrid> grids = *orbitals_on_grid(orbital_basis(file),
        {file.orbitals[highest_occupied(file.orbitals)].coefficients},
        box_around(file.atoms, default_margin_angstrom, default_spacing_angstrom), never, {});
    const QList<SurfaceLayer> surfaces{
        {isosurface(grids.first(), 0.05f), Qt::blue}, {isosurface(grids.first(), -0.05f), Qt::red}};
    ScriptedDialogs dialogs;
    StructureView view(dialogs);
    view.resize(view_size);
    view.set_molecule(molecule_of(file));
    view.set_surfaces(surfaces);
    IsosurfaceFrameResult result;
    result.atoms = int(file.atoms.size());
    result.triangles = surfaces[0].surface.triangles.size() + surfaces[1].surface.triangles.size();
    result.frame = rotated_frames(frames, view, result.atoms);
    return result;
}
