#pragma once

#include "window/structure_annotations.h"

#include <QWidget>

class QComboBox;

// The choices of how a structure shows a run's charges and bond orders: "原子着色" (元素 or
// 部分电荷) and "标签" (无, 电荷 or 键级). A choice the run gave no values for cannot be made.
class StructureStyleBar final : public QWidget
{
    Q_OBJECT

public:
    explicit StructureStyleBar(QWidget *parent = nullptr);

    // Which values there are to show; with none the bar hides, and the choices stay for the next
    // run that has them.
    void set_available(bool charges, bool bond_orders);

    AtomColouring colouring() const;
    StructureLabels labels() const;

signals:
    void colouring_chosen(AtomColouring colouring);
    void labels_chosen(StructureLabels labels);

private:
    QComboBox *m_colouring;
    QComboBox *m_labels;
};
