/*
 * Shows two lists of levels, one per spin and each stored from the lowest up, as one table running
 * from the highest down. row_of() and level_at() are inverses and hold the whole mapping between
 * rows and list indexes; data() and the panel's selection both go through it, so the two must
 * change together.
 */
#include "window/orbital_table_model.h"

#include "tools/tr.h"
#include "window/shown_number.h"

#include <QBrush>
#include <QColor>

using namespace Qt::StringLiterals;

// The reset makes attached views drop their selection, so a row has to be selected again
// afterwards.
void OrbitalTableModel::set_levels(const OrbitalLevels &levels)
{
    beginResetModel();
    m_levels = levels;
    endResetModel();
}

int OrbitalTableModel::row_of(Spin spin, int index) const
{
    // α from the highest down, then β from the highest down.
    if (spin == Spin::alpha)
        return int(m_levels.alpha.size()) - 1 - index;
    // With 5 alpha and 4 beta levels, beta index 3 is on row 9 - 1 - 3 = 5, right below the alpha
    // rows 0 to 4.
    return int(m_levels.alpha.size() + m_levels.beta.size()) - 1 - index;
}

// `row` must lie in the table: of 5 alpha and 4 beta levels, row 5 gives beta 5 + 4 - 1 - 5 = 3,
// but row 9 would give -1.
std::pair<Spin, int> OrbitalTableModel::level_at(int row) const
{
    const int alpha = int(m_levels.alpha.size());
    if (row < alpha)
        return {Spin::alpha, alpha - 1 - row};
    return {Spin::beta, alpha + int(m_levels.beta.size()) - 1 - row};
}

int OrbitalTableModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_levels.alpha.size() + m_levels.beta.size());
}

int OrbitalTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OrbitalTableModel::data(const QModelIndex &index, int role) const
{
    // level_at() does not check its row, so it is checked here.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto [spin, at] = level_at(index.row());
    const OrbitalLevel &level = m_levels.of(spin)[at];
    // Occupied levels fall through to an empty value and keep the view's own colour.
    if (role == Qt::ForegroundRole && !level.occupied())
        return QBrush(QColor(110, 110, 120));
    if (role == Qt::TextAlignmentRole && index.column() != NameColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return level.name;
    case SpinColumn:
        return !m_levels.open_shell() ? QString() : spin == Spin::alpha ? u"α"_s : u"β"_s;
    case EnergyColumn:
        return shown_number(level.energy_ev, 4);
    case OccupationColumn:
        return QString::number(level.occupation, 'f', 4);
    }
    return {};
}

QVariant OrbitalTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return Tr::tr("轨道");
    case SpinColumn:
        return Tr::tr("自旋");
    case EnergyColumn:
        return Tr::tr("能量 (eV)");
    case OccupationColumn:
        return Tr::tr("占据数");
    }
    return {};
}
