/*
 * Two combo boxes whose item positions double as enum values: the index is cast to the enum when a
 * choice is read, and the enum to an index when an item is enabled or greyed. The order of the
 * texts in the constructor must therefore match the enumerators' values. A change in either box is
 * passed on as a signal carrying the new value.
 */
#include "window/structure_style_bar.h"

#include "tools/tr.h"
#include "window/form_widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace {

QComboBox *choice_box(QWidget *parent, const QStringList &choices)
{
    auto *box = new QComboBox(parent);
    box->addItems(choices);
    return box;
}

void enable_item(QComboBox *box, int index, bool enabled)
{
    // The combo box's default model is a QStandardItemModel, which can grey out a single entry; a
    // greyed entry that is already selected stays selected.
    if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
        model->item(index)->setEnabled(enabled);
}

} // namespace

StructureStyleBar::StructureStyleBar(QWidget *parent)
    : QWidget(parent)
    , m_colouring(choice_box(this, {Tr::tr("元素"), Tr::tr("部分电荷")}))
    , m_labels(choice_box(this, {Tr::tr("无"), Tr::tr("电荷"), Tr::tr("键级")}))
{
    m_colouring->setObjectName(u"atom_colouring"_s);
    m_labels->setObjectName(u"structure_labels"_s);
    label_editor(m_colouring, Tr::tr("原子着色"));
    label_editor(m_labels, Tr::tr("标签"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(Tr::tr("原子着色")));
    layout->addWidget(m_colouring);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(Tr::tr("标签")));
    layout->addWidget(m_labels);
    layout->addStretch();
    connect(m_colouring, &QComboBox::currentIndexChanged, this,
        [this] { emit colouring_chosen(colouring()); });
    connect(
        m_labels, &QComboBox::currentIndexChanged, this, [this] { emit labels_chosen(labels()); });
    hide();
}

void StructureStyleBar::set_available(bool charges, bool bond_orders)
{
    // With charges but no bond orders the bar shows, both charge entries can be picked and 键级 is
    // greyed; 元素 and 无 are never greyed.
    enable_item(m_colouring, int(AtomColouring::PartialCharge), charges);
    enable_item(m_labels, int(StructureLabels::Charges), charges);
    enable_item(m_labels, int(StructureLabels::BondOrders), bond_orders);
    setVisible(charges || bond_orders);
}

AtomColouring StructureStyleBar::colouring() const
{
    return AtomColouring(m_colouring->currentIndex());
}

StructureLabels StructureStyleBar::labels() const
{
    return StructureLabels(m_labels->currentIndex());
}
