#pragma once

#include "batch/batch_entry.h"

#include <QAbstractTableModel>
#include <optional>

// The molecules of a batch as a table: 序号, 分子, 式, 状态, 能量 (Eh), ΔE (kcal/mol) against the
// lowest molecule done, the HOMO-LUMO gap, the imaginary modes counted after a Hessian, and
// the wall time. Each cell also gives its value under `sort_role`, so that numbers sort as
// numbers and empty cells last.
class BatchTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        NumberColumn,
        NameColumn,
        FormulaColumn,
        StateColumn,
        EnergyColumn,
        DeltaColumn,
        GapColumn,
        ImaginaryColumn,
        TimeColumn,
        ColumnCount
    };
    static constexpr int sort_role = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void set_entries(const QList<BatchEntry> &entries);
    // One molecule changed; the ΔE of every row may change with it.
    void update_entry(int index, const BatchEntry &entry);
    const QList<BatchEntry> &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant value(const BatchEntry &entry, int column) const;

    QList<BatchEntry> m_entries;
    std::optional<double> m_lowest; // the lowest energy of the molecules done
};
