#pragma once

#include <QAccessible>
#include <QHash>
#include <QPointer>

class ItemAccessible;
class QAbstractItemView;

// What a screen reader reads of a table or list view: Qt's own interface for the view, its items
// wrapped so that they are off screen while the view is (ItemAccessible). The wrappers are kept
// one for each of Qt's items and given up when Qt deletes its item.
class ItemViewAccessible final : public QAccessibleInterface, public QAccessibleTableInterface
{
public:
    // From now on Qt's accessibility asks this class for the interfaces of table and list views.
    static void install();

    ItemViewAccessible(QAbstractItemView *view, QAccessibleInterface *qt_view);
    ~ItemViewAccessible() override;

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

    QAccessibleInterface *caption() const override;
    QAccessibleInterface *summary() const override;
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    QAccessibleTableInterface *qt_table() const { return m_qt->tableInterface(); }
    // The wrapper of one of Qt's items, made when first asked for.
    QAccessibleInterface *wrapped(QAccessibleInterface *qt_item) const;
    ItemAccessible *wrapper_of(QAccessibleInterface *qt_item) const;
    void give_up(QAccessibleInterface *qt_item) const;

    QPointer<QAbstractItemView> m_view;
    QAccessibleInterface *m_qt;
    QAccessible::Id m_qt_id;
    // Qt's items and the ids of their wrappers in Qt's cache of interfaces, which owns them.
    mutable QHash<QAccessibleInterface *, QAccessible::Id> m_wrappers;
};
