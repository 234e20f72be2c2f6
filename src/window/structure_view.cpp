/*
 * Keeps the molecule twice, at rest in m_molecule and as drawn in m_shown, which differ only while
 * a mode plays. Setters change the state and call update(); painting follows later in paintEvent,
 * and paint_scene serves both the widget and the saved picture. The mode timer drives
 * advance_mode, which needs one displacement per atom: play_mode checks the count before starting
 * the timer, and set_molecule stops it before the atoms change.
 */
#include "window/structure_view.h"

#include "tools/tr.h"
#include "window/file_saving.h"
#include "window/structure_painter.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

constexpr double largest_swing = 0.35; // Å
constexpr int mode_frame_ms = 33;
constexpr double mode_period_ms = 1200;

bool same_atoms(const Molecule &a, const Molecule &b)
{
    return std::equal(a.atoms.cbegin(), a.atoms.cend(), b.atoms.cbegin(), b.atoms.cend(),
        [](const Atom &x, const Atom &y) { return x.atomic_number == y.atomic_number; });
}

} // namespace

StructureView::StructureView(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
{
    setMinimumSize(200, 200);
    setCursor(Qt::OpenHandCursor);
    auto *reset = new QToolButton(this);
    m_reset = reset;
    reset->setText(Tr::tr("重置视图"));
    auto *save = new QToolButton(this);
    m_save = save;
    save->setText(Tr::tr("保存图片…"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(reset);
    buttons->addWidget(save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addStretch();
    connect(reset, &QToolButton::clicked, this, &StructureView::reset_view);
    connect(save, &QToolButton::clicked, this, &StructureView::save_picture);
    m_mode_timer.setInterval(mode_frame_ms);
    connect(&m_mode_timer, &QTimer::timeout, this, &StructureView::advance_mode);
}

void StructureView::set_reader_name(const QString &name)
{
    setAccessibleName(name);
    m_reset->setAccessibleName(Tr::tr("重置%1视图").arg(name));
    m_save->setAccessibleName(Tr::tr("保存%1图片").arg(name));
}

void StructureView::set_molecule(const Molecule &molecule)
{
    m_mode_timer.stop();
    // Decided before m_molecule is overwritten below. The first molecule, or the first after an
    // empty one, is fitted.
    const bool keep_view = !m_molecule.atoms.isEmpty() && same_atoms(molecule, m_molecule);
    m_molecule = molecule;
    m_shown = molecule;
    m_bonds = find_bonds(molecule);
    // Surfaces go with the molecule they were set for; annotations stay, and look() passes them
    // the atoms and bonds drawn now.
    m_surfaces.clear();
    if (!keep_view)
        m_camera.fit(molecule);
    update();
}

void StructureView::set_annotations(QList<double> charges, QList<BondOrder> bond_orders)
{
    m_annotations.set_values(std::move(charges), std::move(bond_orders));
    update();
}

void StructureView::set_surfaces(const QList<SurfaceLayer> &surfaces)
{
    m_surfaces = surfaces;
    update();
}

StructureLook StructureView::look() const
{
    StructureLook look = m_annotations.look(m_shown, m_bonds);
    look.surfaces = m_surfaces;
    return look;
}

void StructureView::set_colouring(AtomColouring colouring)
{
    m_annotations.set_colouring(colouring);
    update();
}

void StructureView::set_labels(StructureLabels labels)
{
    m_annotations.set_labels(labels);
    update();
}

void StructureView::set_overlay(const Molecule &first, const Molecule &second)
{
    Molecule both = first;
    both.atoms.append(second.atoms);
    // set_molecule looks for bonds among all the atoms at once and could join the two molecules
    // where they overlap, so its bond list is replaced afterwards.
    set_molecule(both);
    m_bonds = find_bonds(first);
    const int offset = int(first.atoms.size());
    // The second molecule's atoms follow the first's: with 3 atoms in the first, a bond 0–1 of the
    // second becomes 3–4.
    for (Bond bond : find_bonds(second)) {
        bond.first += offset;
        bond.second += offset;
        m_bonds.append(bond);
    }
    update();
}

void StructureView::play_mode(const QList<Vec3> &displacements)
{
    // The atoms go back to rest first, so displacements rejected below leave a still molecule.
    stop_mode();
    double largest = 0;
    for (const Vec3 &d : displacements)
        largest = std::max(largest, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    // The scaling below divides by the largest displacement, so all zeros must end here.
    if (displacements.size() != m_molecule.atoms.size() || largest == 0)
        return;
    m_displacements.clear();
    // One factor for all keeps the atoms' relative motion: if the longest displacement is 0.7,
    // each is halved and the longest becomes 0.35 Å.
    for (const Vec3 &d : displacements) {
        const double f = largest_swing / largest;
        m_displacements.append({d.x * f, d.y * f, d.z * f});
    }
    // Along the line of sight a swing would not show: the view turns the motion across it.
    m_camera.turn_to(mode_axes(m_molecule, displacements));
    m_phase = 0;
    m_mode_timer.start();
}

void StructureView::stop_mode()
{
    m_mode_timer.stop();
    m_shown = m_molecule;
    update();
}

void StructureView::advance_mode()
{
    // Each tick advances by 2π · 33 / 1200 ≈ 0.173 rad, so about 36 ticks make one full swing; a
    // late tick slows the motion instead of making it jump.
    m_phase = std::fmod(
        m_phase + 2 * std::numbers::pi * mode_frame_ms / mode_period_ms, 2 * std::numbers::pi);
    const double swing = std::sin(m_phase);
    for (qsizetype at = 0; at < m_shown.atoms.size(); ++at) {
        // Computed from the rest position each time, so rounding does not build up over the
        // swings.
        const Vec3 &rest = m_molecule.atoms[at].position;
        const Vec3 &d = m_displacements[at];
        m_shown.atoms[at].position
            = {rest.x + swing * d.x, rest.y + swing * d.y, rest.z + swing * d.z};
    }
    update();
}

void StructureView::reset_view()
{
    m_camera.fit(m_molecule);
    update();
}

void StructureView::save_picture()
{
    save_picture_through_dialog(m_dialogs, [this] { return picture(size() * 2); });
}

QImage StructureView::picture(QSize size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint_scene(painter, size);
    return image;
}

QPointF StructureView::atom_on_screen(int index) const
{
    // Uses the widget's size as paintEvent does, so the point fits the screen and not a picture()
    // of another size; `index` must be a valid atom.
    return m_camera.to_screen(m_camera.to_view(m_shown.atoms.at(index).position), size());
}

double StructureView::atom_depth(int index) const
{
    return m_camera.to_view(m_shown.atoms.at(index).position).z();
}

void StructureView::tilt(double degrees)
{
    m_camera.tilt(degrees);
    update();
}

void StructureView::rotate_by_drag(QPointF pixels)
{
    m_camera.rotate_by_drag(pixels);
    update();
}

void StructureView::paint_scene(QPainter &painter, QSizeF size) const
{
    if (m_shown.atoms.isEmpty()) {
        painter.setPen(Qt::gray);
        painter.drawText(QRectF(QPointF(), size), Qt::AlignCenter, Tr::tr("没有可显示的结构"));
        return;
    }
    paint_structure(painter, size, m_shown, m_bonds, look(), m_camera, m_sprites);
    m_annotations.paint_legend(painter, size, m_shown);
}

void StructureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paint_scene(painter, size());
}

void StructureView::mousePressEvent(QMouseEvent *event)
{
    m_last_drag = event->position();
}

void StructureView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    rotate_by_drag(event->position() - m_last_drag);
    // Moved along on every drag event, so each rotation covers just the step since the last one.
    m_last_drag = event->position();
}

void StructureView::wheelEvent(QWheelEvent *event)
{
    // One wheel notch is 120 units and gives a factor of 1.15, two give 1.3225, and a notch back
    // gives 1/1.15, the exact inverse; finer touchpad steps give fractional powers.
    m_camera.zoom_by(std::pow(1.15, event->angleDelta().y() / 120.0));
    update();
}
