#include "window/item_view_accessible.h"

#include "window/item_accessible.h"

#include <QAbstractItemView>

using namespace Qt::StringLiterals;

namespace {

// The view whose interface Qt's own factory is making, for ours to wrap.
QObject *made_by_qt = nullptr;

QAccessibleInterface *item_view_factory(const QString &class_name, QObject *object)
{
    // Qt makes its table interface for these classes and for those derived from them, which
    // reach these names on the way up their class hierarchy.
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (!view || object == made_by_qt
        || (class_name != "QTableView"_L1 && class_name != "QListView"_L1))
        return nullptr;
    made_by_qt = object;
    QAccessibleInterface *qt_view = QAccessible::queryAccessibleInterface(object);
    made_by_qt = nullptr;
    // Qt's cache then holds two interfaces for the view: Qt's under its id alone, and ours, the
    // newer, which answers for the view and gives Qt's up with it. (Qt's debug builds assert
    // against a second interface for one object.)
    return qt_view ? new ItemViewAccessible(view, qt_view) : nullptr;
}

} // namespace

void ItemViewAccessible::install()
{
    QAccessible::installFactory(item_view_factory);
}

ItemViewAccessible::ItemViewAccessible(QAbstractItemView *view, QAccessibleInterface *qt_view)
    : m_view(view)
    , m_qt(qt_view)
    , m_qt_id(QAccessible::uniqueId(qt_view))
{ }

ItemViewAccessible::~ItemViewAccessible()
{
    for (QAccessibleInterface *qt_item : m_wrappers.keys())
        give_up(qt_item);
    if (QAccessible::accessibleInterface(m_qt_id) == m_qt)
        QAccessible::deleteAccessibleInterface(m_qt_id);
}

ItemAccessible *ItemViewAccessible::wrapper_of(QAccessibleInterface *qt_item) const
{
    const auto found = m_wrappers.constFind(qt_item);
    if (found == m_wrappers.cend())
        return nullptr;
    // Asked of the cache, not kept: it may have deleted the wrapper, and given its id to another.
    auto *wrapper = dynamic_cast<ItemAccessible *>(QAccessible::accessibleInterface(*found));
    return wrapper && wrapper->qt_item() == qt_item ? wrapper : nullptr;
}

void ItemViewAccessible::give_up(QAccessibleInterface *qt_item) const
{
    if (wrapper_of(qt_item))
        QAccessible::deleteAccessibleInterface(m_wrappers.value(qt_item));
    m_wrappers.remove(qt_item);
}

QAccessibleInterface *ItemViewAccessible::wrapped(QAccessibleInterface *qt_item) const
{
    // Qt's items stand for no object; an object's interface (an editor's) reads for itself.
    if (!qt_item || qt_item->object())
        return qt_item;
    if (ItemAccessible *wrapper = wrapper_of(qt_item); wrapper && wrapper->qt_item_alive())
        return wrapper;
    // A wrapper left of an item Qt deleted unseen, at the address of this new one.
    give_up(qt_item);
    auto *wrapper = new ItemAccessible(m_view, qt_item);
    m_wrappers.insert(qt_item, QAccessible::registerAccessibleInterface(wrapper));
    return wrapper;
}

bool ItemViewAccessible::isValid() const
{
    return m_view && m_qt->isValid();
}

QObject *ItemViewAccessible::object() const
{
    return m_view;
}

QWindow *ItemViewAccessible::window() const
{
    return m_qt->window();
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>> ItemViewAccessible::relations(
    QAccessible::Relation match) const
{
    return m_qt->relations(match);
}

QAccessibleInterface *ItemViewAccessible::focusChild() const
{
    return wrapped(m_qt->focusChild());
}

QAccessibleInterface *ItemViewAccessible::childAt(int x, int y) const
{
    return wrapped(m_qt->childAt(x, y));
}

QAccessibleInterface *ItemViewAccessible::parent() const
{
    return m_qt->parent();
}

QAccessibleInterface *ItemViewAccessible::child(int index) const
{
    return wrapped(m_qt->child(index));
}

int ItemViewAccessible::childCount() const
{
    return m_qt->childCount();
}

int ItemViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Qt's view casts the item it is given to its own item class.
    if (const auto *wrapper = dynamic_cast<const ItemAccessible *>(child))
        return m_qt->indexOfChild(wrapper->qt_item());
    return m_qt->indexOfChild(child);
}

QString ItemViewAccessible::text(QAccessible::Text type) const
{
    return m_qt->text(type);
}

void ItemViewAccessible::setText(QAccessible::Text type, const QString &text)
{
    m_qt->setText(type, text);
}

QRect ItemViewAccessible::rect() const
{
    return m_qt->rect();
}

QAccessible::Role ItemViewAccessible::role() const
{
    return m_qt->role();
}

QAccessible::State ItemViewAccessible::state() const
{
    return invisible_while_hidden(m_view, m_qt->state());
}

QColor ItemViewAccessible::foregroundColor() const
{
    return m_qt->foregroundColor();
}

QColor ItemViewAccessible::backgroundColor() const
{
    return m_qt->backgroundColor();
}

void *ItemViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return qt_table() ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
    return m_qt->interface_cast(type);
}

QAccessibleInterface *ItemViewAccessible::caption() const
{
    return wrapped(qt_table()->caption());
}

QAccessibleInterface *ItemViewAccessible::summary() const
{
    return wrapped(qt_table()->summary());
}

QAccessibleInterface *ItemViewAccessible::cellAt(int row, int column) const
{
    return wrapped(qt_table()->cellAt(row, column));
}

int ItemViewAccessible::selectedCellCount() const
{
    return qt_table()->selectedCellCount();
}

QList<QAccessibleInterface *> ItemViewAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells = qt_table()->selectedCells();
    for (QAccessibleInterface *&cell : cells)
        cell = wrapped(cell);
    return cells;
}

QString ItemViewAccessible::columnDescription(int column) const
{
    return qt_table()->columnDescription(column);
}

QString ItemViewAccessible::rowDescription(int row) const
{
    return qt_table()->rowDescription(row);
}

int ItemViewAccessible::selectedColumnCount() const
{
    return qt_table()->selectedColumnCount();
}

int ItemViewAccessible::selectedRowCount() const
{
    return qt_table()->selectedRowCount();
}

int ItemViewAccessible::columnCount() const
{
    return qt_table()->columnCount();
}

int ItemViewAccessible::rowCount() const
{
    return qt_table()->rowCount();
}

QList<int> ItemViewAccessible::selectedColumns() const
{
    return qt_table()->selectedColumns();
}

QList<int> ItemViewAccessible::selectedRows() const
{
    return qt_table()->selectedRows();
}

bool ItemViewAccessible::isColumnSelected(int column) const
{
    return qt_table()->isColumnSelected(column);
}

bool ItemViewAccessible::isRowSelected(int row) const
{
    return qt_table()->isRowSelected(row);
}

bool ItemViewAccessible::selectRow(int row)
{
    return qt_table()->selectRow(row);
}

bool ItemViewAccessible::selectColumn(int column)
{
    return qt_table()->selectColumn(column);
}

bool ItemViewAccessible::unselectRow(int row)
{
    return qt_table()->unselectRow(row);
}

bool ItemViewAccessible::unselectColumn(int column)
{
    return qt_table()->unselectColumn(column);
}

void ItemViewAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    qt_table()->modelChange(event);
    // Qt has deleted the items the change took away; their wrappers go with them.
    for (QAccessibleInterface *qt_item : m_wrappers.keys()) {
        const ItemAccessible *wrapper = wrapper_of(qt_item);
        if (!wrapper || !wrapper->qt_item_alive())
            give_up(qt_item);
    }
}
