#pragma once

#include "window/energy_comparison.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

// The energies of runs chosen in the history, relative to the lowest, with what makes them
// incomparable; one button copies the table for a spreadsheet, another closes the panel.
class ComparisonPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit ComparisonPanel(QWidget *parent = nullptr);

    void show_comparison(const EnergyComparison &comparison);
    // The table tab-separated, its titles first, as "复制为表格" copies it.
    QString table_text() const;

private:
    QTableWidget *m_table;
    QLabel *m_note;
    QStringList m_headers;
    QList<QStringList> m_cells;
};
