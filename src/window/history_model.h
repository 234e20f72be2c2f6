#pragma once

#include "history/history_store.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QSet>

// A run as its line of the history shows it: only what the columns need, so that a long list
// stays small.
struct HistoryRow
{
    qint64 id = 0;
    QDateTime started, ended;
    QString input_name, formula, method, task, solvent, charge, multiplicity;
    QString verdict; // the recorded words, the headline first; empty before the run's end
    RunOutcome outcome = RunOutcome::Running;
    QString profile, job_id; // where the run went; no profile: here
    std::optional<double> energy, free_energy; // Eh
};

// The history's runs as a table, newest first unless sorted otherwise. Rows are read from the
// store a page at a time as the view scrolls to them; sorting and the filter are the store's.
class HistoryModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Time, Molecule, Method, Task, Solvent, Verdict, Energy, Duration, Place };

    explicit HistoryModel(const HistoryStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Runs whose file name, formula, method, task or verdict contain `text`; empty: all.
    void set_filter(const QString &text);
    // Reads the list again, as many rows as were read before (the store has changed).
    void refresh();

    const HistoryRow &run_at(int row) const { return m_rows.at(row); }
    // Every run of the list as shown, sorted and filtered, read from the store a page at a time.
    QList<QStringList> all_rows_shown() const;
    QStringList headers() const;

signals:
    // The store could not be read; the list stays as it was.
    void failed(const StoreError &error);

private:
    void reload(qsizetype rows);
    HistoryRow row_of(const StoredRun &stored) const;
    // The one copy of a text that many rows hold (a method, a solvent, a verdict).
    QString shared(const QString &text) const;

    const HistoryStore &m_store;
    RunListQuery m_query;
    QList<HistoryRow> m_rows;
    qint64 m_total = 0;
    mutable QSet<QString> m_texts;
};
