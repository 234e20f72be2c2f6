/*
 * Brings structures to one view from two sources: a molecule handed in with its caption, or a
 * frame the trajectory player emits. Both end in the view's set_molecule and the caption label, so
 * whichever came last is what shows. The style bar's choices go by signal straight to the view,
 * while a run's charges and bond orders reach both: the bar learns which exist, the view gets the
 * values.
 */
#include "window/structure_panel.h"

#include "tools/tr.h"
#include "window/structure_style_bar.h"
#include "window/structure_view.h"
#include "window/trajectory_player.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The child widgets start without a parent; the layouts hand them to the panel or to m_trajectory,
// which then own them.
StructurePanel::StructurePanel(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_caption(new QLabel)
    , m_style(new StructureStyleBar)
    , m_view(new StructureView(dialogs))
    , m_trajectory(new QWidget)
    , m_trajectory_title(new QLabel)
    , m_player(new TrajectoryPlayer)
{
    m_caption->setObjectName(QStringLiteral("structure_caption"));
    m_caption->setWordWrap(true);
    m_view->setObjectName(QStringLiteral("structure_view"));
    m_view->set_reader_name(Tr::tr("分子结构"));
    m_player->setObjectName(QStringLiteral("trajectory_player"));
    auto *trajectory = new QVBoxLayout(m_trajectory);
    trajectory->setContentsMargins(0, 0, 0, 0);
    trajectory->addWidget(m_trajectory_title);
    trajectory->addWidget(m_player);
    m_trajectory->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_style);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_trajectory);
    // The title is read from its label at the moment a frame is shown, so the label has to hold
    // the new title before the player shows one.
    connect(m_player, &TrajectoryPlayer::frame_shown, this, [this](const Molecule &molecule) {
        m_view->set_molecule(molecule);
        m_caption->setText(m_trajectory_title->text());
    });
    connect(m_style, &StructureStyleBar::colouring_chosen, m_view, &StructureView::set_colouring);
    connect(m_style, &StructureStyleBar::labels_chosen, m_view, &StructureView::set_labels);
    show_nothing(Tr::tr("还没有选择结构"));
}

void StructurePanel::set_annotations(
    const QList<double> &charges, const QList<BondOrder> &bond_orders)
{
    m_style->set_available(!charges.isEmpty(), !bond_orders.isEmpty());
    m_view->set_annotations(charges, bond_orders);
}

void StructurePanel::show_structure(const Molecule &molecule, const QString &caption)
{
    m_view->set_molecule(molecule);
    m_caption->setText(caption);
}

void StructurePanel::show_nothing(const QString &caption)
{
    // An empty molecule also gives up the kept rotation: the next structure is fitted afresh even
    // if its atoms match the last one's.
    m_view->set_molecule({});
    m_caption->setText(caption);
}

void StructurePanel::set_trajectory(
    const QString &title, const TrajectoryFile &trajectory, int shown)
{
    m_trajectory_title->setText(title);
    m_trajectory->setVisible(trajectory.frame_count() > 0);
    m_player->set_trajectory(trajectory);
    m_player->show_frame(shown);
}

void StructurePanel::append_trajectory(
    const QString &title, const QString &path, const QList<XyzFrame> &frames, int first_index)
{
    if (frames.isEmpty())
        return;
    // A first index of 0 starts the trajectory over, so the title is renewed even when the player
    // still holds earlier frames.
    if (m_player->frame_count() == 0 || first_index == 0) {
        m_trajectory_title->setText(title);
        m_trajectory->show();
    }
    m_player->append_frames(path, frames, first_index);
}

void StructurePanel::clear_trajectory()
{
    m_player->set_trajectory({});
    m_trajectory->hide();
}

int StructurePanel::trajectory_frames() const
{
    return m_player->frame_count();
}

QString StructurePanel::caption() const
{
    return m_caption->text();
}
