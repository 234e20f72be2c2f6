/*
 * Stands in front of one of Qt's accessible items and passes calls on to it, changing the answers
 * on validity, object, state and the interfaces offered. The item belongs to Qt and may be deleted
 * while this wrapper lives, so it is remembered by pointer and by cache id. Most methods use the
 * pointer unchecked: isValid() has to hold before they are called. The table cell and action
 * methods also need the matching interface_cast() to have returned non-null.
 */
#include "window/item_accessible.h"

#include <QAbstractItemView>

// `qt_item` must be alive here, since its id is asked for at once. Nothing is owned: the view is
// held by a QPointer, which turns null when the view is destroyed, and the item is never deleted
// from here.
ItemAccessible::ItemAccessible(QAbstractItemView *view, QAccessibleInterface *qt_item)
    : m_view(view)
    , m_qt(qt_item)
    , m_qt_id(QAccessible::uniqueId(qt_item))
{ }

bool ItemAccessible::qt_item_alive() const
{
    // Compares addresses without following m_qt, which may dangle by now. If the id is gone the
    // cache returns null, and if it has passed to another interface the addresses differ; both
    // count as dead.
    return QAccessible::accessibleInterface(m_qt_id) == m_qt;
}

bool ItemAccessible::isValid() const
{
    // The order matters: m_qt may be followed only once the cache has confirmed that it is alive.
    return m_view && qt_item_alive() && m_qt->isValid();
}

// Qt's items stand for no object; saying so without asking Qt's item lets Qt's cache give this
// up after Qt's item.
QObject *ItemAccessible::object() const
{
    return nullptr;
}

QWindow *ItemAccessible::window() const
{
    return m_qt->window();
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>> ItemAccessible::relations(
    QAccessible::Relation match) const
{
    return m_qt->relations(match);
}

QAccessibleInterface *ItemAccessible::focusChild() const
{
    return m_qt->focusChild();
}

QAccessibleInterface *ItemAccessible::childAt(int x, int y) const
{
    // Children come back as Qt's own interfaces, with no wrapper around them.
    return m_qt->childAt(x, y);
}

QAccessibleInterface *ItemAccessible::parent() const
{
    return m_qt->parent();
}

QAccessibleInterface *ItemAccessible::child(int index) const
{
    return m_qt->child(index);
}

int ItemAccessible::childCount() const
{
    return m_qt->childCount();
}

int ItemAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return m_qt->indexOfChild(child);
}

QString ItemAccessible::text(QAccessible::Text type) const
{
    return m_qt->text(type);
}

void ItemAccessible::setText(QAccessible::Text type, const QString &text)
{
    m_qt->setText(type, text);
}

QRect ItemAccessible::rect() const
{
    return m_qt->rect();
}

QAccessible::Role ItemAccessible::role() const
{
    return m_qt->role();
}

QAccessible::State ItemAccessible::state() const
{
    // Qt's state is kept whole apart from `invisible`; a destroyed view reads as null here and so
    // counts as hidden.
    return invisible_while_hidden(m_view, m_qt->state());
}

QColor ItemAccessible::foregroundColor() const
{
    return m_qt->foregroundColor();
}

QColor ItemAccessible::backgroundColor() const
{
    return m_qt->backgroundColor();
}

// The result is a bare void pointer, so it must point at the very base asked for. Each base of
// this class has its own address within the object, hence the static_casts before `this` is
// returned. A cell or action interface is offered just where Qt's item has one; other types are
// answered by Qt's item itself.
void *ItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return m_qt->tableCellInterface() ? static_cast<QAccessibleTableCellInterface *>(this)
                                          : nullptr;
    if (type == QAccessible::ActionInterface)
        return m_qt->actionInterface() ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    return m_qt->interface_cast(type);
}

bool ItemAccessible::isSelected() const
{
    // No null check here or in the cell methods below: callers arrive through interface_cast(),
    // which returns null for an item without a cell interface.
    return m_qt->tableCellInterface()->isSelected();
}

QList<QAccessibleInterface *> ItemAccessible::columnHeaderCells() const
{
    return m_qt->tableCellInterface()->columnHeaderCells();
}

QList<QAccessibleInterface *> ItemAccessible::rowHeaderCells() const
{
    return m_qt->tableCellInterface()->rowHeaderCells();
}

int ItemAccessible::columnIndex() const
{
    return m_qt->tableCellInterface()->columnIndex();
}

int ItemAccessible::rowIndex() const
{
    return m_qt->tableCellInterface()->rowIndex();
}

int ItemAccessible::columnExtent() const
{
    return m_qt->tableCellInterface()->columnExtent();
}

int ItemAccessible::rowExtent() const
{
    return m_qt->tableCellInterface()->rowExtent();
}

QAccessibleInterface *ItemAccessible::table() const
{
    return m_qt->tableCellInterface()->table();
}

QStringList ItemAccessible::actionNames() const
{
    // The action methods rest on the same rule, with the action interface in place of the cell's.
    return m_qt->actionInterface()->actionNames();
}

QString ItemAccessible::localizedActionName(const QString &name) const
{
    return m_qt->actionInterface()->localizedActionName(name);
}

QString ItemAccessible::localizedActionDescription(const QString &name) const
{
    return m_qt->actionInterface()->localizedActionDescription(name);
}

void ItemAccessible::doAction(const QString &name)
{
    m_qt->actionInterface()->doAction(name);
}

QStringList ItemAccessible::keyBindingsForAction(const QString &name) const
{
    return m_qt->actionInterface()->keyBindingsForAction(name);
}

QAccessible::State invisible_while_hidden(const QAbstractItemView *view, QAccessible::State state)
{
    // The flag is only ever added: an item that Qt already calls invisible, such as one scrolled
    // out of a visible view, stays so.
    if (!view || !view->isVisible())
        state.invisible = true;
    return state;
}
