/*
 * Serves the stored runs as a table that grows while the view scrolls. Sorting, filtering and
 * refreshing change the query or keep it and then go through reload(), which reads the count and
 * the first rows; fetchMore() appends further pages until the count is reached. Each stored run is
 * cut down to a HistoryRow, and cell_text() words its cells for both the view and the export. Read
 * errors leave reload() and fetchMore() through failed().
 */
#include "window/history_model.h"

#include "tools/tr.h"
#include "window/history_words.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Rows read at once: about two screens, so that the tab shows as soon with ten thousand runs
// as with ten, and scrolling reads the store seldom.
constexpr int page_size = 32;

QString duration_text(const HistoryRow &run)
{
    // Without both times, as for a run not yet ended, the cell stays empty.
    if (!run.started.isValid() || !run.ended.isValid())
        return {};
    const double seconds = run.started.msecsTo(run.ended) / 1000.0;
    if (seconds < 60)
        return Tr::tr("%1 秒").arg(QString::number(seconds, 'f', 1));
    // Fractions are dropped from a minute on: 75.4 s gives 1 分 15 秒, and 3725 s gives 1 时 02 分,
    // its 5 seconds left out.
    const qint64 whole = qint64(seconds);
    if (whole < 3600)
        return Tr::tr("%1 分 %2 秒").arg(whole / 60).arg(whole % 60, 2, 10, QChar(u'0'));
    return Tr::tr("%1 时 %2 分").arg(whole / 3600).arg(whole / 60 % 60, 2, 10, QChar(u'0'));
}

QString place_text(const HistoryRow &run)
{
    if (run.profile.isEmpty())
        return Tr::tr("本机");
    return run.job_id.isEmpty() ? run.profile
                                : Tr::tr("%1（作业 %2）").arg(run.profile, run.job_id);
}

QString cell_text(const HistoryRow &run, int column)
{
    switch (HistoryModel::Column(column)) {
    case HistoryModel::Time:
        return run.started.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
    case HistoryModel::Molecule:
        return run.formula.isEmpty() ? run.input_name
                                     : Tr::tr("%1（%2）").arg(run.input_name, run.formula);
    case HistoryModel::Method:
        return run.method;
    case HistoryModel::Task:
        return run.task;
    case HistoryModel::Solvent:
        return run.solvent;
    case HistoryModel::Verdict:
        // Only the headline fits the cell; the tooltip has the whole verdict. A run without a
        // verdict shows its outcome instead.
        return run.verdict.isEmpty() ? outcome_words(run.outcome)
                                     : run.verdict.section(u'\n', 0, 0);
    case HistoryModel::Energy:
        return run.energy ? QString::number(*run.energy, 'f', 6) : QString();
    case HistoryModel::Duration:
        return duration_text(run);
    case HistoryModel::Place:
        return place_text(run);
    }
    // Reached only by a number that is no Column.
    return {};
}

} // namespace

HistoryRow HistoryModel::row_of(const StoredRun &stored) const
{
    const RunRecord &run = stored.record;
    // The values are matched by position, so their order must follow the fields of HistoryRow.
    return {stored.id, run.started, run.ended, QFileInfo(run.request.input_file).fileName(),
        shared(run.formula), shared(run.request.method), shared(run.request.task),
        shared(run.request.solvent), shared(run.request.charge), shared(run.request.multiplicity),
        shared(run.verdict_text), run.outcome, shared(run.request.cluster_profile),
        run.request.job_id, run.figures.total_energy, run.figures.free_energy};
}

QString HistoryModel::shared(const QString &text) const
{
    // QString shares its buffer between copies, so returning the set's copy lets equal texts in
    // many rows use one buffer. The set is mutable because const methods such as all_rows_shown()
    // fill it too.
    const auto known = m_texts.constFind(text);
    if (known != m_texts.cend())
        return *known;
    m_texts.insert(text);
    return text;
}

HistoryModel::HistoryModel(const HistoryStore &store, QObject *parent)
    : QAbstractTableModel(parent)
    , m_store(store)
{ }

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryModel::columnCount(const QModelIndex &parent) const
{
    // Place must stay the last Column, since the count and the export loop rely on it.
    return parent.isValid() ? 0 : Place + 1;
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const HistoryRow &run = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cell_text(run, index.column());
    case Qt::ToolTipRole:
        // The verdict's notes, which the column has no room for, and a long name whole.
        if (index.column() == Verdict && !run.verdict.isEmpty())
            return run.verdict;
        return index.column() == Molecule ? QVariant(cell_text(run, Molecule)) : QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == Energy || index.column() == Duration)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers().value(section);
}

QStringList HistoryModel::headers() const
{
    // In the order of Column; headerData() looks titles up by section number.
    return {Tr::tr("时间"), Tr::tr("分子"), Tr::tr("方法"), Tr::tr("任务"), Tr::tr("溶剂"),
        Tr::tr("结果", "a run's outcome"), Tr::tr("能量 (Eh)"), Tr::tr("耗时"), Tr::tr("位置")};
}

bool HistoryModel::canFetchMore(const QModelIndex &parent) const
{
    // The total is 0 until the first reload(), so a view attached before that fetches nothing.
    return !parent.isValid() && m_rows.size() < m_total;
}

void HistoryModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // The rows held give the offset: with 32 rows read, the next page starts at offset 32.
    const StoreAnswer<QList<StoredRun>> page = m_store.list_runs(m_query, m_rows.size(), page_size);
    if (!page.ok()) {
        emit failed(page.error);
        return;
    }
    // Runs removed since the count leave the list shorter than it said.
    if (page.value.isEmpty()) {
        // Lowering the total makes canFetchMore() false; otherwise the view could go on asking for
        // rows that are gone.
        m_total = m_rows.size();
        return;
    }
    // The last index is inclusive: 10 rows added to 32 take 32 to 41.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.value.size() - 1));
    for (const StoredRun &stored : page.value)
        m_rows << row_of(stored);
    endInsertRows();
}

void HistoryModel::sort(int column, Qt::SortOrder order)
{
    // The column number is used as the RunOrder value, so the two enums must keep the same order.
    // A column of -1 is clamped to Time.
    m_query.order_by = RunOrder(std::clamp(column, int(Time), int(Place)));
    m_query.order = order;
    reload(page_size);
}

void HistoryModel::set_filter(const QString &text)
{
    m_query.filter = text;
    reload(page_size);
}

void HistoryModel::refresh()
{
    // A list scrolled to 96 rows is read back with 96, a shorter one with at least a page.
    reload(std::max<qsizetype>(m_rows.size(), page_size));
}

void HistoryModel::reload(qsizetype rows)
{
    // Both reads come before the reset, so that a failure of either leaves the rows on screen
    // untouched.
    const StoreAnswer<qint64> total = m_store.count_runs(m_query);
    const StoreAnswer<QList<StoredRun>> page = m_store.list_runs(m_query, 0, int(rows));
    if (!total.ok() || !page.ok()) {
        emit failed(total.ok() ? page.error : total.error);
        return;
    }
    beginResetModel();
    m_total = total.value;
    m_rows.clear();
    for (const StoredRun &stored : page.value)
        m_rows << row_of(stored);
    endResetModel();
}

QList<QStringList> HistoryModel::all_rows_shown() const
{
    QList<QStringList> rows;
    // Reads from the store, not from m_rows, to include rows not scrolled to yet. 70 runs come as
    // 32, 32 and 6, and the empty page at offset 96 ends the loop.
    for (qint64 offset = 0;; offset += page_size) {
        const StoreAnswer<QList<StoredRun>> page = m_store.list_runs(m_query, offset, page_size);
        if (!page.ok() || page.value.isEmpty())
            return rows;
        for (const StoredRun &stored : page.value) {
            const HistoryRow run = row_of(stored);
            QStringList cells;
            for (int column = Time; column <= Place; ++column)
                cells << cell_text(run, column);
            rows << cells;
        }
    }
}
