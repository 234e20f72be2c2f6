/*
 * Shows one energy comparison as a read-only table with a note below it, and keeps the same
 * strings for copying. show_comparison replaces the headers, cells and note together and makes the
 * panel visible; table_text later works from the kept strings, not from the table widgets. Closing
 * only hides the panel, so its content stays until the next comparison.
 */
#include "window/comparison_panel.h"

#include "tools/tr.h"
#include "window/table_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ComparisonPanel::ComparisonPanel(QWidget *parent)
    : QWidget(parent)
    , m_table(new QTableWidget)
    , m_note(new QLabel)
{
    setObjectName(u"comparison_panel"_s);
    m_table->setObjectName(u"comparison_table"_s);
    m_table->setAccessibleName(Tr::tr("能量比较"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Gives each row the font's height plus 8 pixels: a height of 16 makes rows of 24. The Fixed
    // mode keeps the user from dragging them to another height.
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_note->setObjectName(u"comparison_note"_s);
    m_note->setWordWrap(true);
    m_note->setStyleSheet(u"color: #C00000"_s);

    auto *title = new QLabel(Tr::tr("能量比较（相对最低者）"));
    auto *copy = new QPushButton(Tr::tr("复制为表格"));
    copy->setObjectName(u"copy_comparison_button"_s);
    copy->setAccessibleDescription(Tr::tr("把比较表按制表符分隔复制到剪贴板"));
    auto *close = new QPushButton(Tr::tr("关闭"));
    close->setObjectName(u"close_comparison_button"_s);
    // The text is built at the click, so it follows the comparison shown last.
    connect(copy, &QPushButton::clicked, this,
        [this] { QGuiApplication::clipboard()->setText(table_text()); });
    connect(close, &QPushButton::clicked, this, &QWidget::hide);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(copy);
    top->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_note);
}

void ComparisonPanel::show_comparison(const EnergyComparison &comparison)
{
    m_headers = comparison_headers(comparison);
    m_cells = comparison_cells(comparison);
    // clear drops the items and headers but keeps the table's dimensions, so both counts are set
    // anew before the labels and cells go in.
    m_table->clear();
    m_table->setColumnCount(int(m_headers.size()));
    m_table->setRowCount(int(m_cells.size()));
    m_table->setHorizontalHeaderLabels(m_headers);
    for (int row = 0; row < m_cells.size(); ++row) {
        for (int column = 0; column < m_cells[row].size(); ++column) {
            auto *item = new QTableWidgetItem(m_cells[row][column]);
            // The first column keeps the default left alignment; the others are right-aligned so
            // that their figures line up.
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_note->setText(comparison_note(comparison));
    // An empty note is hidden so that it takes no room in the layout.
    m_note->setVisible(!m_note->text().isEmpty());
    show();
}

QString ComparisonPanel::table_text() const
{
    return tab_separated(m_headers, m_cells);
}
