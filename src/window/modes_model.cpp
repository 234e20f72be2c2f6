/*
 * Serves a list of vibrations to a view, one row for each mode, formatting the values only when
 * data() is asked for them. set_modes() swaps the whole list.
 */
#include "window/modes_model.h"

#include "tools/tr.h"

#include <QBrush>
#include <QColor>

using namespace Qt::StringLiterals;

void ModesModel::set_modes(const QList<NormalMode> &modes)
{
    // The reset tells attached views to drop their indexes and read the row count again; the list
    // must change between the two calls.
    beginResetModel();
    m_modes = modes;
    endResetModel();
}

int ModesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_modes.size());
}

int ModesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ModesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_modes.size())
        return {};
    const NormalMode &mode = m_modes[index.row()];
    // Asked before the column is looked at, so the colour holds for the whole row. An empty
    // QVariant leaves the view's own colour.
    if (role == Qt::ForegroundRole)
        return mode.is_imaginary() ? QVariant(QBrush(QColor(0xC0, 0, 0))) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ModeColumn:
        return mode.mode;
    case WavenumberColumn:
        // Fixed decimals keep the points of a right-aligned column in line: 1234.567 reads
        // "1234.57".
        return QString::number(mode.wavenumber, 'f', 2);
    case IntensityColumn:
        return QString::number(mode.ir_intensity, 'f', 5);
    case ImaginaryColumn:
        return mode.is_imaginary() ? Tr::tr("虚频", "the mark of an imaginary mode") : QString();
    }
    return {};
}

QVariant ModesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers go to the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ModeColumn:
        return Tr::tr("模式");
    case WavenumberColumn:
        return Tr::tr("波数 (cm⁻¹)");
    case IntensityColumn:
        return Tr::tr("红外强度 (km/mol)");
    case ImaginaryColumn:
        return Tr::tr("虚频");
    }
    return {};
}
