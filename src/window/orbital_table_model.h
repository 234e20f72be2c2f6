#pragma once

#include "orbitals/orbital_levels.h"

#include <QAbstractTableModel>

// The orbitals as a table, the highest energy first as in the level diagram: the orbital's name
// (HOMO−n … LUMO+n), its spin for an open shell, its energy in eV and its occupation.
class OrbitalTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, SpinColumn, EnergyColumn, OccupationColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void set_levels(const OrbitalLevels &levels);

    int row_of(Spin spin, int index) const;
    // The spin and index in its list of the level on `row`.
    std::pair<Spin, int> level_at(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    OrbitalLevels m_levels;
};
