/*
 * Shows vibrational modes as a table, a moving structure and a spectrum, or a note in their place.
 * set_modes() fills the three views and picks the page. After that the table's selection drives
 * the motion: a click or choose_mode() changes the selection, whose signal calls show_mode(). The
 * displaced structure's path is handled apart from the modes and leaves through a signal when its
 * button is pressed.
 */
#include "window/frequency_panel.h"

#include "tools/tr.h"
#include "window/modes_model.h"
#include "window/spectrum_view.h"
#include "window/structure_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Translated when asked for, after the translators are in place.
QString before_hessian()
{
    return Tr::tr("hess 或 ohess 计算结束后，这里显示振动频率、红外光谱和振动动画。");
}
QString single_atom()
{
    return Tr::tr("单个原子没有振动：它只能整体平动，没有振动频率，也没有红外光谱。");
}

QString mode_caption(const NormalMode &mode)
{
    // The wavenumber gets two decimals: 1234.567 is shown as 1234.57. The two remarks are
    // independent, so an imaginary mode without displacements carries both.
    QString text = Tr::tr("模式 %1：%2 cm⁻¹").arg(mode.mode).arg(mode.wavenumber, 0, 'f', 2);
    if (mode.is_imaginary())
        text += Tr::tr("（虚频）");
    if (mode.displacements.isEmpty())
        text += Tr::tr("，g98.out 中没有它的位移，无法演示");
    return text;
}

} // namespace

FrequencyPanel::FrequencyPanel(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget)
    , m_model(new ModesModel(this))
    , m_table(new QTableView)
    , m_mode_caption(new QLabel)
    , m_mode_view(new StructureView(dialogs))
    , m_spectrum(new SpectrumView(dialogs))
    , m_displaced(new QPushButton(Tr::tr("以虚频位移后的结构 xtbhess.xyz 作为新输入")))
    , m_none(new QLabel(before_hessian()))
    , m_modes(new QSplitter(Qt::Horizontal))
{
    m_table->setObjectName(u"modes_table"_s);
    m_table->setAccessibleName(Tr::tr("振动模式"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most, because the selection handler takes the first selected row as the mode.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Not needed: set_modes() makes the table at least as wide as its columns.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mode_caption->setObjectName(u"mode_caption"_s);
    m_mode_caption->setWordWrap(true);
    m_mode_view->setObjectName(u"mode_view"_s);
    m_mode_view->set_reader_name(Tr::tr("振动模式结构"));
    m_spectrum->setObjectName(u"spectrum_view"_s);
    // Tall enough for the axes' titles and the bands' shapes beside a long table of modes.
    m_spectrum->setMinimumHeight(260);
    m_displaced->setObjectName(u"displaced_input_button"_s);
    m_displaced->hide();

    auto *table_column = new QWidget;
    auto *table_layout = new QVBoxLayout(table_column);
    table_layout->setContentsMargins(0, 0, 0, 0);
    table_layout->addWidget(m_table, 1);
    table_layout->addWidget(m_displaced);
    auto *mode_column = new QWidget;
    auto *mode_layout = new QVBoxLayout(mode_column);
    mode_layout->setContentsMargins(0, 0, 0, 0);
    mode_layout->addWidget(m_mode_caption);
    mode_layout->addWidget(m_mode_view, 1);
    m_modes->addWidget(table_column);
    m_modes->addWidget(mode_column);
    // Extra room goes to the motion, not to the table.
    m_modes->setStretchFactor(1, 1);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(m_modes);
    split->addWidget(m_spectrum);
    // A window too small for the table, the motion and the spectrum scrolls them; they never
    // make the window grow.
    auto *scrolled = new QScrollArea;
    scrolled->setObjectName(u"frequency_scroll"_s);
    scrolled->setWidget(split);
    // Lets the splitter grow with the panel; scroll bars appear only below its minimum size.
    scrolled->setWidgetResizable(true);
    scrolled->setFrameShape(QFrame::NoFrame);

    m_none->setObjectName(u"frequency_note"_s);
    m_none->setAlignment(Qt::AlignCenter);
    m_none->setWordWrap(true);
    // The order matters: set_modes() picks page 0 for the note and page 1 for the modes.
    m_pages->addWidget(m_none);
    m_pages->addWidget(scrolled);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    // The row selected is the mode that swings. The current row alone is not: a table taking
    // the focus makes its first row current without selecting it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = m_table->selectionModel()->selectedRows();
        show_mode(rows.isEmpty() ? -1 : rows.first().row());
    });
    // The path is read at the click, so the latest one offered is sent.
    connect(m_displaced, &QPushButton::clicked, this,
        [this] { emit displaced_structure_chosen(m_displaced_path); });
}

void FrequencyPanel::set_modes(const QList<NormalMode> &modes, const Molecule &vibrating)
{
    m_model->set_modes(modes);
    // As wide as its columns, so that every column shows; the motion gets the rest.
    m_table->resizeColumnsToContents();
    // Columns, vertical scroll bar and both frame edges: with columns of 300, a bar of 15 and a
    // frame of 1 the minimum is 300 + 15 + 2 = 317. The columns must have been resized first, or
    // the sum would use their old widths.
    m_table->setMinimumWidth(m_table->horizontalHeader()->length()
        + m_table->verticalScrollBar()->sizeHint().width() + 2 * m_table->frameWidth());
    m_spectrum->set_modes(modes);
    m_mode_view->set_molecule(vibrating);
    // Called directly, because a model reset clears the selection without sending
    // selectionChanged; the old caption and motion must not outlive their modes.
    show_mode(-1);
    // Exactly one atom gets its own explanation. An empty molecule, as clear() passes, gets the
    // general note.
    m_none->setText(vibrating.atoms.size() == 1 ? single_atom() : before_hessian());
    m_pages->setCurrentIndex(modes.isEmpty() ? 0 : 1);
}

void FrequencyPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The motion beside the table where both fit, under it where they do not.
    const int beside
        = m_table->minimumWidth() + m_mode_view->minimumWidth() + m_modes->handleWidth();
    m_modes->setOrientation(width() >= beside ? Qt::Horizontal : Qt::Vertical);
}

void FrequencyPanel::offer_displaced_structure(const QString &path)
{
    m_displaced_path = path;
    // An empty path withdraws the offer by hiding the button.
    m_displaced->setVisible(!path.isEmpty());
}

void FrequencyPanel::clear()
{
    set_modes({}, {});
    offer_displaced_structure({});
}

void FrequencyPanel::choose_mode(int row)
{
    // Goes through the selection instead of calling show_mode(), so that the highlighted row and
    // the moving mode stay the same.
    m_table->selectRow(row);
}

void FrequencyPanel::show_mode(int row)
{
    // -1 stands for no selection; any row outside the list is treated alike.
    if (row < 0 || row >= m_model->modes().size()) {
        m_mode_view->stop_mode();
        m_mode_caption->setText(Tr::tr("选择一个模式，看它的振动"));
        return;
    }
    const NormalMode &mode = m_model->modes().at(row);
    m_mode_caption->setText(mode_caption(mode));
    // The caption still names a mode without displacements, but the motion of the mode before it
    // has to stop.
    if (mode.displacements.isEmpty())
        m_mode_view->stop_mode();
    else
        m_mode_view->play_mode(mode.displacements);
}
