/*
 * Puts the history table on a page with a filter, a comparison below it and buttons for the chosen
 * runs. The store's changes mark the list stale, and read_list() reads it at once if visible,
 * otherwise when shown. Opening and reuse leave as signals with a run's id; comparing, removing
 * and exporting are done here. Each change of the selection or reset of the model passes through
 * offer_actions(), which keeps the buttons in step with what is chosen.
 */
#include "window/history_view.h"

#include "history/history_store.h"
#include "tools/tr.h"
#include "window/comparison_panel.h"
#include "window/dialogs.h"
#include "window/file_saving.h"
#include "window/history_model.h"
#include "window/history_words.h"
#include "window/table_text.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton *button(const QString &text, const char *name, const QString &description)
{
    auto *made = new QPushButton(text);
    made->setObjectName(QString::fromLatin1(name));
    made->setAccessibleDescription(description);
    return made;
}

// A run in a comparison: its file, and when it started if another run compared has the same file.
QString run_name(const HistoryRow &run, const QStringList &compared_files)
{
    // The list includes the run itself, so a count of 1 means its name is unique. Two runs of
    // a.xyz each get their start time added.
    if (compared_files.count(run.input_name) < 2)
        return run.input_name;
    return Tr::tr("%1（%2）")
        .arg(run.input_name, run.started.toLocalTime().toString(u"MM-dd HH:mm"_s));
}

// Columns as wide as their texts, but none wider than this: a long file name is elided and shown
// whole in its tooltip, so that the energies stay in sight.
constexpr int widest_column = 180;

} // namespace

HistoryView::HistoryView(HistoryStore &store, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_model(new HistoryModel(store, this))
    , m_filter(new QLineEdit)
    , m_table(new QTableView)
    , m_comparison(new ComparisonPanel)
    , m_problem(new QLabel)
    , m_open(button(Tr::tr("打开结果"), "open_run_button", Tr::tr("在“结果”中显示所选运行的结果")))
    , m_compare(button(Tr::tr("比较所选"), "compare_button", Tr::tr("比较所选运行的能量")))
    , m_reuse(button(Tr::tr("用这些设置新建计算"), "reuse_button",
          Tr::tr("把所选运行的输入和设置放回左边，准备新的计算")))
    , m_remove(button(
          Tr::tr("删除记录"), "remove_runs_button", Tr::tr("从历史中删除所选记录，不删除文件")))
    , m_export(button(
          Tr::tr("导出 CSV"), "export_csv_button", Tr::tr("把列表按显示的样子保存为 CSV 文件")))
{
    setObjectName(u"history_view"_s);
    m_filter->setObjectName(u"history_filter"_s);
    m_filter->setPlaceholderText(Tr::tr("筛选：文件名、分子式、方法、任务或结果"));
    m_filter->setAccessibleName(Tr::tr("筛选历史记录"));
    m_filter->setClearButtonEnabled(true);

    m_table->setObjectName(u"history_table"_s);
    m_table->setAccessibleName(Tr::tr("历史记录"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    // A long file name loses its middle, so that the formula after it stays in sight.
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->verticalHeader()->hide();
    // A line of text a row, so that a screen holds many runs.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_table->horizontalHeader()->setSectionsMovable(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The newest first; the first sort reads the list only once the tab is shown.
    m_table->horizontalHeader()->setSortIndicator(HistoryModel::Time, Qt::DescendingOrder);
    m_comparison->hide();
    m_problem->setObjectName(u"history_problem"_s);
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(u"color: #C00000"_s);
    m_problem->hide();

    auto *split = new QSplitter(Qt::Vertical);
    split->setChildrenCollapsible(false);
    split->addWidget(m_table);
    split->addWidget(m_comparison);
    // The table takes the extra height; the comparison keeps its own.
    split->setStretchFactor(0, 1);
    // Two rows of buttons fit the column at the window's size.
    auto *buttons = new QGridLayout;
    buttons->addWidget(m_open, 0, 0);
    buttons->addWidget(m_compare, 0, 1);
    buttons->addWidget(m_reuse, 0, 2);
    buttons->addWidget(m_remove, 1, 0);
    buttons->addWidget(m_export, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_filter);
    layout->addWidget(split, 1);
    layout->addWidget(m_problem);
    layout->addLayout(buttons);

    // Each edit of the text reads the list again from its first page. This path does not go
    // through read_list(), so the selection is not restored.
    connect(m_filter, &QLineEdit::textChanged, m_model, &HistoryModel::set_filter);
    connect(m_model, &HistoryModel::failed, this, &HistoryView::show_problem);
    // A reset clears the selection without sending selectionChanged, so the buttons need this
    // signal as well.
    connect(m_model, &QAbstractItemModel::modelReset, this, &HistoryView::offer_actions);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &HistoryView::offer_actions);
    connect(&store, &HistoryStore::changed, this, &HistoryView::store_changed);
    // value(0) gives 0 for an empty selection, but the two buttons using it are enabled only for
    // exactly one run.
    const auto chosen = [this] { return chosen_runs().value(0); };
    connect(m_open, &QPushButton::clicked, this, [this, chosen] { emit open_requested(chosen()); });
    // Takes the run under the pointer, however many rows are selected.
    connect(m_table, &QTableView::doubleClicked, this,
        [this](const QModelIndex &index) { emit open_requested(m_model->run_at(index.row()).id); });
    connect(
        m_reuse, &QPushButton::clicked, this, [this, chosen] { emit reuse_requested(chosen()); });
    connect(m_compare, &QPushButton::clicked, this, &HistoryView::compare);
    connect(m_remove, &QPushButton::clicked, this, &HistoryView::remove_chosen);
    connect(m_export, &QPushButton::clicked, this, &HistoryView::export_csv);
    // Nothing is selected or listed yet, so this starts with the buttons disabled.
    offer_actions();
}

QList<int> HistoryView::chosen_rows() const
{
    QList<int> rows;
    for (const QModelIndex &row : m_table->selectionModel()->selectedRows())
        rows << row.row();
    // The selection model does not promise rows in table order; sorting makes the runs follow the
    // list from top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<qint64> HistoryView::chosen_runs() const
{
    QList<qint64> runs;
    for (int row : chosen_rows())
        runs << m_model->run_at(row).id;
    // Ids rather than rows, because a run's row changes when the list is sorted or read again.
    return runs;
}

void HistoryView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Changes made while the page was hidden cost one read here, however many there were.
    if (m_stale)
        read_list();
}

void HistoryView::store_changed()
{
    m_stale = true;
    // A list out of sight is read when it is shown.
    if (isVisible())
        read_list();
}

void HistoryView::read_list()
{
    // Sorting is switched on by the first read and stays on, so it also tells whether the list was
    // read before.
    const bool first = !m_table->isSortingEnabled();
    // Must be taken before the read, whose reset clears the selection.
    const QList<qint64> chosen = chosen_runs();
    m_stale = false;
    // Hidden before reading, so that a failure reported during the read stays visible.
    m_problem->hide();
    if (first) {
        m_table->setSortingEnabled(true); // sorts by the indicator, which reads the list
        // After the sort, since the widths are measured on the rows just read.
        m_table->resizeColumnsToContents();
        for (int column = 0; column < m_model->columnCount(); ++column) {
            // A column of 240 is cut to 180, one of 95 keeps its width. Done on the first read
            // only, so later reads keep widths the user has set.
            m_table->setColumnWidth(column, std::min(m_table->columnWidth(column), widest_column));
        }
    } else {
        m_model->refresh();
    }
    // The runs chosen before stay chosen where they are still listed.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (chosen.contains(m_model->run_at(row).id))
            m_table->selectionModel()->select(
                m_model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void HistoryView::offer_actions()
{
    const qsizetype chosen = chosen_rows().size();
    m_open->setEnabled(chosen == 1);
    m_reuse->setEnabled(chosen == 1);
    m_compare->setEnabled(chosen >= 2);
    m_remove->setEnabled(chosen >= 1);
    // Export depends on the list and not on the selection.
    m_export->setEnabled(m_model->rowCount() > 0);
}

void HistoryView::compare()
{
    // The file names are gathered in a first pass, because run_name() has to know the whole set
    // before it can name any run.
    QStringList files;
    for (int row : chosen_rows())
        files << m_model->run_at(row).input_name;
    QList<ComparedRun> runs;
    for (int row : chosen_rows()) {
        const HistoryRow &run = m_model->run_at(row);
        runs << ComparedRun{run_name(run, files), run.method, run.solvent, run.formula, run.charge,
            run.multiplicity, run.energy, run.free_energy};
    }
    // Runs without an energy are passed on too; the comparison has a count for those it leaves
    // out.
    m_comparison->show_comparison(compare_energies(runs));
}

void HistoryView::remove_chosen()
{
    // Fixed before the question is asked, so that a list read again while the dialog is open
    // cannot change which runs are removed.
    const QList<qint64> runs = chosen_runs();
    if (runs.isEmpty())
        return;
    if (!m_dialogs.confirm(Tr::tr("删除记录"),
            Tr::tr("从历史中删除所选的 %n 条记录？\n磁盘上的文件不会被删除。", nullptr,
                int(runs.size())),
            Tr::tr("删除记录")))
        return;
    // A StoreError tests true when something failed. The table is not touched here; it is read
    // again when the store signals a change.
    if (const StoreError error = m_store.remove(runs))
        show_problem(error);
}

void HistoryView::export_csv()
{
    const SaveRequest request{Tr::tr("导出 CSV"),
        {u"CSV Files (*.csv)"_s, Tr::tr("所有文件 (*.*)")}, u"csv"_s, Tr::tr("导出 CSV 失败：")};
    // The rows are collected only once a path is chosen, and include runs the table has not loaded
    // yet.
    save_through_dialog(m_dialogs, request,
        [this] { return csv_bytes(m_model->headers(), m_model->all_rows_shown()); });
}

void HistoryView::show_problem(const StoreError &error)
{
    m_problem->setText(Tr::tr("历史记录出错：%1").arg(store_reason(error)));
    // Stays until the next read_list() hides it.
    m_problem->show();
}
