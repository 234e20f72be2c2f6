/*
 * Holds a copy of the batch's entries and serves them as a flat, read-only table. The raw value of
 * a cell comes from one place, value; data hands it out unchanged for sorting and turns it into
 * text for display. The lowest energy is kept beside the entries and has to be worked out again
 * whenever they change, because the ΔE column is measured from it.
 */
#include "window/batch_table_model.h"

#include "batch/batch_ranking.h"
#include "tools/tr.h"
#include "window/batch_words.h"

#include <QBrush>
#include <QColor>

using namespace Qt::StringLiterals;

namespace {

QVariant optional_value(const std::optional<double> &value)
{
    // An empty QVariant stands for a missing value; a 0 would be shown and sorted as a real one.
    return value ? QVariant(*value) : QVariant();
}

} // namespace

void BatchTableModel::set_entries(const QList<BatchEntry> &entries)
{
    beginResetModel();
    m_entries = entries;
    m_lowest = lowest_done_energy(m_entries);
    endResetModel();
}

void BatchTableModel::update_entry(int index, const BatchEntry &entry)
{
    // An index outside the batch is ignored, so a late change cannot write past the entries now
    // shown.
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries[index] = entry;
    // Entries and lowest energy are both up to date before a signal goes out, because views read
    // the cells back while handling it. A new lowest moves ΔE in every row: if it falls from -10.0
    // to -10.5 Eh, the molecule that stood at 0 now lies 0.5 Eh above. If it stays the same, only
    // the changed row is announced.
    const std::optional<double> lowest = lowest_done_energy(m_entries);
    if (lowest != m_lowest) {
        m_lowest = lowest;
        emit dataChanged(this->index(0, DeltaColumn), this->index(rowCount() - 1, DeltaColumn));
    }
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

int BatchTableModel::rowCount(const QModelIndex &parent) const
{
    // Qt also asks for the children of a cell; in a flat table a valid parent must have none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int BatchTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BatchTableModel::value(const BatchEntry &entry, int column) const
{
    switch (column) {
    case NumberColumn:
        return entry.molecule.number;
    case NameColumn:
        return entry.molecule.name;
    case FormulaColumn:
        return entry.formula;
    case StateColumn:
        // Given as a number, so that states sort in the order of the enum and not by their
        // translated words; data puts in the words for display.
        return int(entry.state);
    case EnergyColumn:
        return optional_value(entry.result.total_energy);
    case DeltaColumn:
        return optional_value(energy_above(entry, m_lowest));
    case GapColumn:
        return optional_value(entry.result.homo_lumo_gap);
    case ImaginaryColumn:
        return entry.result.imaginary_count ? QVariant(*entry.result.imaginary_count) : QVariant();
    case TimeColumn:
        // A time of 0 counts as not known and leaves the cell empty; 1500 ms gives 1.5.
        return entry.wall_ms > 0 ? QVariant(entry.wall_ms / 1000.0) : QVariant();
    }
    return {};
}

QVariant BatchTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const BatchEntry &entry = m_entries[index.row()];
    const int column = index.column();
    if (role == sort_role)
        return value(entry, column);
    if (role == Qt::ToolTipRole)
        return batch_reason_words(entry);
    if (role == Qt::ForegroundRole && column == StateColumn
        && (entry.state == BatchEntry::State::Failed || entry.state == BatchEntry::State::Refused))
        return QBrush(QColor(0xC0, 0, 0));
    // The columns left out here hold words and keep the default alignment; the others hold numbers
    // and line up on the right.
    if (role == Qt::TextAlignmentRole && column != NameColumn && column != FormulaColumn
        && column != StateColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const QVariant shown = value(entry, column);
    if (shown.isNull())
        return {};
    switch (column) {
    case StateColumn:
        return batch_state_words(entry.state);
    case EnergyColumn:
        return QString::number(shown.toDouble(), 'f', 6);
    case DeltaColumn:
        return QString::number(shown.toDouble(), 'f', 2);
    case GapColumn:
        return QString::number(shown.toDouble(), 'f', 3);
    case TimeColumn:
        return QString::number(shown.toDouble(), 'f', 1);
    }
    // Number, name, formula and the count of imaginary modes need no rounding and are shown as
    // value gave them.
    return shown;
}

QVariant BatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NumberColumn:
        return Tr::tr("序号");
    case NameColumn:
        return Tr::tr("分子");
    case FormulaColumn:
        return Tr::tr("式");
    case StateColumn:
        return Tr::tr("状态");
    case EnergyColumn:
        return Tr::tr("能量 (Eh)");
    case DeltaColumn:
        return u"ΔE (kcal/mol)"_s;
    case GapColumn:
        return u"HOMO-LUMO gap (eV)"_s;
    case ImaginaryColumn:
        return Tr::tr("虚频");
    case TimeColumn:
        return Tr::tr("用时 (s)");
    }
    return {};
}
