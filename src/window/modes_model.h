#pragma once

#include "chem/normal_modes.h"

#include <QAbstractTableModel>

// The vibrations as a table: the mode's number, its wavenumber and IR intensity as
// `vibspectrum` prints them, and "虚频" beside an imaginary mode, whose row is also red.
class ModesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ModeColumn, WavenumberColumn, IntensityColumn, ImaginaryColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void set_modes(const QList<NormalMode> &modes);
    const QList<NormalMode> &modes() const { return m_modes; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<NormalMode> m_modes;
};
