/*
 * Shows a batch as a sortable table and writes it out as structures or CSV. The model holds the
 * entries and the view sees them through a sorting proxy, so a row in the view is not an index in
 * the batch and is mapped back before it is reported. Changes come one entry at a time after the
 * whole batch has been shown, and each also refreshes which exports can be pressed. The progress
 * line is not tied to these changes: after the first text the caller sets it.
 */
#include "window/batch_panel.h"

#include "batch/batch_ranking.h"
#include "batch/batch_structures.h"
#include "tools/tr.h"
#include "window/batch_table_model.h"
#include "window/batch_words.h"
#include "window/dialogs.h"
#include "window/file_saving.h"

#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int fit_columns_delay_ms = 200;

// obabel writes each frame's comment line as the molecule's title.
QByteArray sdf_of(const QByteArray &xyz, QString &failure)
{
    // Pipes the XYZ text through obabel and returns what it prints. If obabel cannot start or
    // exits with a code other than 0, `failure` is filled and the bytes are empty, so the caller
    // has to look at `failure` and not at the bytes.
    QProcess obabel;
    obabel.start(u"obabel"_s, {u"-ixyz"_s, u"-osdf"_s});
    obabel.write(xyz);
    // obabel reads its input to the end; without the close it would wait for more, and the wait
    // below, which has no time limit, would not return.
    obabel.closeWriteChannel();
    if (!obabel.waitForFinished(-1) || obabel.exitCode() != 0) {
        failure = u"obabel: "_s + QString::fromLocal8Bit(obabel.readAllStandardError()).trimmed();
        return {};
    }
    return obabel.readAllStandardOutput();
}

} // namespace

BatchPanel::BatchPanel(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_model(new BatchTableModel(this))
    , m_progress(new QLabel(Tr::tr("批量计算的分子会列在这里：选择多个文件，或一个含多个分子的文件"
                                   "并选择作为批量计算运行。")))
    , m_table(new QTableView)
    , m_structures(new QPushButton(Tr::tr("导出结构…")))
    , m_csv(new QPushButton(Tr::tr("导出 CSV")))
    , m_parallel(new QSpinBox)
    , m_fit_columns(new QTimer(this))
{
    auto *column = new QVBoxLayout(this);
    m_progress->setObjectName(u"batch_progress"_s);
    m_progress->setWordWrap(true);
    column->addWidget(m_progress);
    auto *sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(m_model);
    // Sorting goes by the raw values, not by the shown text, under which "10.00" would come before
    // "9.00".
    sorted->setSortRole(BatchTableModel::sort_role);
    m_table->setObjectName(u"batch_table"_s);
    m_table->setAccessibleName(Tr::tr("批量计算的分子"));
    m_table->setModel(sorted);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(BatchTableModel::NumberColumn, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Columns fit their contents once the changes of a moment are in: fitting them at every
    // change would measure every row each time a molecule moves on, and a steady stream of
    // changes must not put the fitting off for ever.
    m_fit_columns->setSingleShot(true);
    m_fit_columns->setInterval(fit_columns_delay_ms);
    connect(m_fit_columns, &QTimer::timeout, m_table, &QTableView::resizeColumnsToContents);
    // A running timer is not started again: changes at 0, 50 and 150 ms lead to one fitting at
    // about 200 ms, and a change at 210 ms starts the next wait.
    const auto fit_soon = [this] {
        if (!m_fit_columns->isActive())
            m_fit_columns->start();
    };
    connect(m_model, &QAbstractItemModel::dataChanged, this, fit_soon);
    connect(m_model, &QAbstractItemModel::modelReset, this, fit_soon);
    column->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    m_structures->setObjectName(u"batch_export_structures"_s);
    m_csv->setObjectName(u"batch_export_csv"_s);
    buttons->addWidget(m_structures);
    buttons->addWidget(m_csv);
    buttons->addStretch();
    auto *parallel_label = new QLabel(Tr::tr("本机同时计算"));
    m_parallel->setObjectName(u"batch_parallel"_s);
    m_parallel->setRange(1, 256);
    // Starts at the machine's thread count, at least 1; the range set above caps it, so 300
    // threads would give 256.
    m_parallel->setValue(std::max(QThread::idealThreadCount(), 1));
    m_parallel->setSuffix(Tr::tr(" 个分子"));
    parallel_label->setBuddy(m_parallel);
    buttons->addWidget(parallel_label);
    buttons->addWidget(m_parallel);
    column->addLayout(buttons);
    offer_exports();

    connect(m_table, &QTableView::doubleClicked, this, [this, sorted](const QModelIndex &index) {
        emit open_requested(sorted->mapToSource(index).row());
    });
    connect(m_structures, &QPushButton::clicked, this, &BatchPanel::export_structures);
    connect(m_csv, &QPushButton::clicked, this, &BatchPanel::export_csv);
}

void BatchPanel::show_batch(const QList<BatchEntry> &entries)
{
    m_model->set_entries(entries);
    // With no time left passed in, the first text holds only the counts.
    show_progress(batch_progress_words(entries, std::nullopt));
    offer_exports();
}

void BatchPanel::update_entry(int index, const BatchEntry &entry)
{
    m_model->update_entry(index, entry);
    offer_exports();
}

int BatchPanel::parallel() const
{
    return m_parallel->value();
}

void BatchPanel::show_progress(const QString &text)
{
    m_progress->setText(text);
}

void BatchPanel::export_structures()
{
    const QString path = m_dialogs.save_file(
        Tr::tr("导出结构"), {Tr::tr("SDF 文件 (*.sdf)"), Tr::tr("XYZ 文件 (*.xyz)")}, u"sdf"_s);
    if (path.isEmpty())
        return;
    QStringList problems;
    // A structure that cannot be read does not stop the export: it is noted in `problems` and
    // named in a warning once the file is written.
    const QByteArray xyz = batch_structures_xyz(m_model->entries(), problems);
    QString failure;
    // The chosen name decides the format: one that ends in .xyz, in any case of letters, gets the
    // text as it is, and every other name goes through obabel to SDF.
    const QByteArray bytes
        = path.endsWith(u".xyz"_s, Qt::CaseInsensitive) ? xyz : sdf_of(xyz, failure);
    // QSaveFile puts the new content in place only at commit, so a failed write leaves an earlier
    // file of that name as it was.
    QSaveFile file(path);
    // After a failed conversion the file is not opened at all, which also keeps obabel's message
    // from being replaced by a file error.
    if (failure.isEmpty()
        && !(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()))
        failure = file.errorString();
    if (!failure.isEmpty())
        return m_dialogs.show_box(
            Dialogs::Box::Error, u"ERROR"_s, Tr::tr("导出结构失败：\n") + failure);
    if (!problems.isEmpty())
        m_dialogs.show_box(Dialogs::Box::Warning, Tr::tr("警告"),
            Tr::tr("这些分子的结构无法读取，未导出：\n") + problems.join(u'\n'));
}

void BatchPanel::export_csv()
{
    const SaveRequest request{
        Tr::tr("导出 CSV"), {Tr::tr("CSV 文件 (*.csv)")}, u"csv"_s, Tr::tr("导出 CSV 失败：")};
    save_through_dialog(m_dialogs, request, [this] { return batch_csv(m_model->entries()); });
}

void BatchPanel::offer_exports()
{
    // Structures need at least one entry that by_energy lists, the CSV only needs rows; a batch
    // that has just begun can thus be saved as a table before there is a structure to export.
    const bool any = !by_energy(m_model->entries()).isEmpty();
    m_structures->setEnabled(any);
    m_csv->setEnabled(!m_model->entries().isEmpty());
}
