#pragma once

#include <QAccessible>
#include <QPointer>

class QAbstractItemView;

// What a screen reader reads of an item of a view (a cell, a header or the corner button): Qt's
// own item, except that it is off screen while its view is. Qt tells an item's visibility only
// from where the item lies in its view, which a view on a page behind keeps.
class ItemAccessible final : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface
{
public:
    ItemAccessible(QAbstractItemView *view, QAccessibleInterface *qt_item);

    QAccessibleInterface *qt_item() const { return m_qt; }
    // Whether Qt still holds its item: it deletes the items a change of the model takes away.
    bool qt_item_alive() const;

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface *table() const override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString &name) const override;
    QString localizedActionDescription(const QString &name) const override;
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &name) const override;

private:
    QPointer<QAbstractItemView> m_view;
    QAccessibleInterface *m_qt;
    QAccessible::Id m_qt_id;
};

// `state` with `invisible` set while `view` is off screen (some widget above it hidden).
QAccessible::State invisible_while_hidden(const QAbstractItemView *view, QAccessible::State state);
