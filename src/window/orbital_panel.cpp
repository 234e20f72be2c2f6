/*
 * Takes the path of a molden file through to a drawn orbital. show_orbitals() resets the panel and
 * has the computation load the file; the loaded signal fills the diagram, the table and the view,
 * and then the alpha HOMO is chosen. A click in the diagram, a row of the table and that first
 * HOMO all go through choose(), which keeps the widgets in step and starts the grid computation.
 * surfaces_ready then brings the surfaces and enables saving. m_spin and m_chosen point into
 * m_levels, so the status texts and the saved file depend on a level being chosen.
 */
#include "window/orbital_panel.h"

#include "orbitals/cube_file.h"
#include "tools/tr.h"
#include "window/dialogs.h"
#include "window/form_widgets.h"
#include "window/orbital_diagram.h"
#include "window/orbital_table_model.h"
#include "window/shown_number.h"
#include "window/structure_view.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Translated when asked for, after the translators are in place.
QString without_molden()
{
    return Tr::tr("勾选“输出Molden文件”再计算，这里显示轨道能级图、轨道能量和"
                  "所选轨道的形状（HOMO、LUMO 等）。");
}
// Face-on, a flat molecule's π orbital would show only its near lobe.
constexpr double orbital_view_tilt = -50;
// surface_caption() names these two colours in words, so a change here needs one there.
const QColor positive_lobe(40, 110, 230);
const QColor negative_lobe(235, 150, 30);

} // namespace

// The widgets are created without a parent and get one from the layouts, the splitter or the stack
// they are added to. The model is given this panel as parent because a view does not take
// ownership of its model.
OrbitalPanel::OrbitalPanel(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_pages(new QStackedWidget)
    , m_split(new QSplitter)
    , m_note(new QLabel(without_molden()))
    , m_diagram(new OrbitalDiagram)
    , m_model(new OrbitalTableModel(this))
    , m_table(new QTableView)
    , m_view(new StructureView(dialogs))
    , m_isovalue(new QDoubleSpinBox)
    , m_save_cube(new QPushButton(Tr::tr("保存立方体文件…")))
    , m_status(new QLabel)
{
    m_note->setObjectName(u"orbital_note"_s);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_diagram->setObjectName(u"orbital_diagram"_s);
    m_table->setObjectName(u"orbital_table"_s);
    m_table->setAccessibleName(Tr::tr("轨道"));
    m_table->setModel(m_model);
    // selectedRows() reports only rows selected across their whole width, so the selection handler
    // below depends on this behaviour.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_view->setObjectName(u"orbital_view"_s);
    m_view->set_reader_name(Tr::tr("轨道结构"));
    m_isovalue->setObjectName(u"isovalue"_s);
    // A spin box rounds its value to its current decimals, two unless told otherwise, so the
    // decimals come before the value.
    m_isovalue->setDecimals(3);
    m_isovalue->setRange(0.001, 0.5);
    m_isovalue->setSingleStep(0.01);
    // Set before valueChanged is connected, so this first value does not reach m_computation.
    m_isovalue->setValue(OrbitalComputation::default_isovalue);
    label_editor(m_isovalue, Tr::tr("等值面 (a.u.)"));
    m_save_cube->setObjectName(u"save_cube_button"_s);
    m_save_cube->setEnabled(false);
    m_status->setObjectName(u"orbital_status"_s);

    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(Tr::tr("等值面 (a.u.)")));
    controls->addWidget(m_isovalue);
    controls->addStretch();
    controls->addWidget(m_save_cube);
    auto *surface = new QWidget;
    auto *surface_layout = new QVBoxLayout(surface);
    surface_layout->setContentsMargins(0, 0, 0, 0);
    surface_layout->addWidget(m_view, 1);
    surface_layout->addWidget(m_status);
    surface_layout->addLayout(controls);
    // The levels: the diagram beside the table.
    auto *levels = new QWidget;
    auto *levels_layout = new QHBoxLayout(levels);
    levels_layout->setContentsMargins(0, 0, 0, 0);
    levels_layout->addWidget(m_diagram, 1);
    levels_layout->addWidget(m_table);
    m_split->addWidget(levels);
    m_split->addWidget(surface);
    // Surplus space goes to the orbital; the levels keep their size.
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setChildrenCollapsible(false);
    // show_levels() turns to the split by its number, 1, so the note has to be added first.
    m_pages->addWidget(m_note);
    m_pages->addWidget(m_split);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    connect(m_diagram, &OrbitalDiagram::chosen, this, &OrbitalPanel::choose);
    // setModel() gives the table a new selection model, so this connection has to come after it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = m_table->selectionModel()->selectedRows();
        // Losing the selection leaves the chosen level as it is.
        if (rows.isEmpty())
            return;
        const auto [spin, index] = m_model->level_at(rows.first().row());
        choose(spin, index);
    });
    connect(m_save_cube, &QPushButton::clicked, this, &OrbitalPanel::save_cube);
    connect(m_isovalue, &QDoubleSpinBox::valueChanged, &m_computation,
        &OrbitalComputation::set_isovalue);
    connect(&m_computation, &OrbitalComputation::loaded, this, &OrbitalPanel::show_levels);
    connect(&m_computation, &OrbitalComputation::failed, this, [this](const QString &error) {
        show_note(Tr::tr("无法读取 molden.input：%1").arg(error));
    });
    // Reads the chosen level's name, so a level has to be chosen while progress arrives; choose()
    // sets it before starting the computation. A share of 0.256 shows as 26 %.
    connect(&m_computation, &OrbitalComputation::progress, this, [this](double share) {
        m_status->setText(
            Tr::tr("正在计算 %1 的格点… %2 %")
                .arg(m_levels.of(m_spin)[m_chosen].name, QString::number(qRound(share * 100))));
    });
    connect(
        &m_computation, &OrbitalComputation::surfaces_ready, this, &OrbitalPanel::show_surfaces);
}

// Picks the splitter's direction anew at each resize. The table's minimum is the fixed width
// show_levels() gives it, so the turning point moves with its contents: minimums of 200, 300 and
// 400 with a handle of 5 need 910 pixels to lie side by side.
void OrbitalPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The orbital beside the levels where both fit, under them where they do not.
    const int beside = m_diagram->minimumWidth() + m_table->minimumWidth() + m_view->minimumWidth()
        + 2 * m_split->handleWidth();
    m_split->setOrientation(width() >= beside ? Qt::Horizontal : Qt::Vertical);
}

void OrbitalPanel::show_orbitals(const QString &molden_path)
{
    // Clearing first keeps the previous run's orbitals from staying; with an empty path the note
    // that clear() puts up is the final state.
    clear();
    if (molden_path.isEmpty())
        return;
    // Shown before load(), so that the levels or the error message replace it and not the other
    // way round.
    show_note(Tr::tr("正在读取 molden.input…"));
    m_computation.load(molden_path);
}

void OrbitalPanel::clear()
{
    m_computation.clear();
    // Emptied before the model and the diagram, so that a choose() arriving meanwhile finds no
    // level in range and returns.
    m_levels = {};
    // Without this, a new run whose HOMO has the spin and index of the last choice would be taken
    // by choose() as already chosen, and nothing would be computed.
    m_chosen = -1;
    m_model->set_levels({});
    m_diagram->set_levels({});
    m_view->set_molecule({});
    m_save_cube->setEnabled(false);
    m_status->clear();
    show_note(without_molden());
}

void OrbitalPanel::show_note(const QString &text)
{
    m_note->setText(text);
    m_pages->setCurrentWidget(m_note);
}

void OrbitalPanel::show_levels(const OrbitalLevels &levels, const Molecule &molecule)
{
    // choose() checks indexes against m_levels, so it is filled before the widgets that can call
    // it.
    m_levels = levels;
    m_diagram->set_levels(levels);
    m_model->set_levels(levels);
    // Hidden before the width is measured, since the header's length leaves out hidden columns.
    m_table->setColumnHidden(OrbitalTableModel::SpinColumn, !levels.open_shell());
    // As wide as its columns, so that every column shows; the orbital gets the rest.
    m_table->resizeColumnsToContents();
    // Columns, scroll bar and both frame edges: 260 + 15 + 2 × 1 gives 277 pixels.
    m_table->setFixedWidth(m_table->horizontalHeader()->length()
        + m_table->verticalScrollBar()->sizeHint().width() + 2 * m_table->frameWidth());
    m_view->set_molecule(molecule);
    m_view->tilt(orbital_view_tilt);
    m_pages->setCurrentIndex(1);
    // Without an alpha HOMO no level is chosen and no grid is computed; the save button stays off
    // as clear() left it.
    if (const std::optional<int> homo = levels.homo(Spin::alpha))
        choose(Spin::alpha, *homo);
}

void OrbitalPanel::choose(Spin spin, int index)
{
    // Besides rejecting indexes out of range, this ends the loop between panel and table:
    // selectRow() below calls back here with the level already chosen. It also keeps a second
    // click from computing the same grid again.
    if (index < 0 || index >= m_levels.of(spin).size() || (spin == m_spin && index == m_chosen))
        return;
    // Both are set before the table is touched, or the call coming back from it would not be
    // recognised as a repeat.
    m_spin = spin;
    m_chosen = index;
    m_diagram->set_chosen(spin, index);
    const int row = m_model->row_of(spin, index);
    // A choice made in the table already has its row selected, one from the diagram does not. With
    // nothing selected, value(0) is an invalid index whose row is -1.
    if (m_table->selectionModel()->selectedRows().value(0).row() != row
        || !m_table->selectionModel()->hasSelection()) {
        m_table->selectRow(row);
    }
    m_table->scrollTo(m_model->index(row, 0));
    // Until the new surfaces arrive there is no finished grid for the level now named in the
    // status line.
    m_save_cube->setEnabled(false);
    m_status->setText(Tr::tr("正在计算 %1 的格点…").arg(m_levels.of(spin)[index].name));
    // Takes the level's orbital number, counted from 0, not its place in the spin's list.
    m_computation.compute(m_levels.of(spin)[index].orbital);
}

void OrbitalPanel::show_surfaces(const OrbitalSurfaces &surfaces)
{
    m_view->set_surfaces({{surfaces.positive, positive_lobe}, {surfaces.negative, negative_lobe}});
    m_save_cube->setEnabled(true);
    m_status->setText(surface_caption());
}

void OrbitalPanel::save_cube()
{
    // No grid means nothing to write, so the user is not asked for a path.
    const ScalarGrid *grid = m_computation.grid();
    if (!grid)
        return;
    const QString path = m_dialogs.save_file(Tr::tr("保存立方体文件"),
        {Tr::tr("Gaussian 立方体文件 (*.cube *.cub)"), Tr::tr("所有文件 (*.*)")}, u"cube"_s);
    if (path.isEmpty())
        return;
    const OrbitalLevel &level = m_levels.of(m_spin)[m_chosen];
    // A level HOMO−1 at -10.5 eV gives a title with "HOMO-1 (-10.5000 eV)", its minus sign turned
    // into a hyphen. Orbital 0 is written as molecular orbital 1.
    const QString error = write_cube(path, *grid, m_computation.file()->atoms,
        // Other programs read the comment lines as plain ASCII.
        u"Velquin: %1 (%2 eV)"_s.arg(QString(level.name).replace(QChar(0x2212), u'-'))
            .arg(level.energy_ev, 0, 'f', 4),
        u"molecular orbital %1 of molden.input"_s.arg(level.orbital + 1));
    // An empty error means the file was written; success shows no message.
    if (!error.isEmpty())
        m_dialogs.show_box(
            Dialogs::Box::Error, u"ERROR"_s, Tr::tr("保存立方体文件失败：\n") + error);
}

// Needs a chosen level. The isovalue comes from the computation, not from the spin box, while
// spacing and margin are the default constants: a grid computed with others would make this text
// wrong.
QString OrbitalPanel::surface_caption() const
{
    const OrbitalLevel &level = m_levels.of(m_spin)[m_chosen];
    return Tr::tr("%1（%2 eV）：蓝色为正，橙色为负\n等值面 ±%3 a.u.；格点间距 %4 Å，分子外留 %5 Å")
        .arg(level.name, shown_number(level.energy_ev, 2),
            QString::number(m_computation.isovalue(), 'f', 3),
            QString::number(default_spacing_angstrom), QString::number(default_margin_angstrom));
}
