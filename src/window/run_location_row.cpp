/*
 * Puts the location box beside a button whose menu holds three profile actions, and passes those
 * actions on as signals without touching a profile itself. Each change of the box's index runs
 * offer_profile_actions(), which greys out the two actions that need a chosen profile.
 */
#include "window/run_location_row.h"

#include "tools/tr.h"
#include "window/run_location_box.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

RunLocationRow::RunLocationRow(QWidget *parent)
    : QWidget(parent)
    , m_box(new RunLocationBox)
{
    // Long profile names must not widen the settings column.
    m_box->setMinimumContentsLength(9);
    // With this policy the size hint follows the minimum length set above, not the longest item.
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setAccessibleName(Tr::tr("运行位置:"));

    auto *menu = new QMenu(this);
    QAction *add = menu->addAction(Tr::tr("新建集群配置…"));
    add->setObjectName(u"new_profile_action"_s);
    m_edit = menu->addAction(Tr::tr("编辑集群配置…"));
    m_edit->setObjectName(u"edit_profile_action"_s);
    m_delete = menu->addAction(Tr::tr("删除集群配置"));
    m_delete->setObjectName(u"delete_profile_action"_s);
    auto *button = new QPushButton(Tr::tr("集群配置"));
    button->setObjectName(u"profiles_button"_s);
    button->setMenu(menu);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(m_box);
    layout->addWidget(button);

    connect(add, &QAction::triggered, this, &RunLocationRow::new_profile_requested);
    connect(m_edit, &QAction::triggered, this, &RunLocationRow::edit_profile_requested);
    connect(m_delete, &QAction::triggered, this, &RunLocationRow::delete_profile_requested);
    connect(m_box, &QComboBox::currentIndexChanged, this, &RunLocationRow::offer_profile_actions);
    // The box added its first item before the connection above existed, so the actions need this
    // call for their starting state: both disabled.
    offer_profile_actions();
}

void RunLocationRow::offer_profile_actions()
{
    const bool profile = m_box->profile_name().has_value();
    m_edit->setEnabled(profile);
    m_delete->setEnabled(profile);
}
