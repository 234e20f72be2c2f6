#include "window/structure_style_bar.h"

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
    if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
        model->item(index)->setEnabled(enabled);
}

} // namespace

StructureStyleBar::StructureStyleBar(QWidget *parent)
    : QWidget(parent)
    , m_colouring(choice_box(this, {u"元素"_s, u"部分电荷"_s}))
    , m_labels(choice_box(this, {u"无"_s, u"电荷"_s, u"键级"_s}))
{
    m_colouring->setObjectName(u"atom_colouring"_s);
    m_labels->setObjectName(u"structure_labels"_s);
    label_editor(m_colouring, u"原子着色"_s);
    label_editor(m_labels, u"标签"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(u"原子着色"_s));
    layout->addWidget(m_colouring);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(u"标签"_s));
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
