#pragma once

#include "batch/batch_entry.h"

#include <QWidget>

class BatchTableModel;
class Dialogs;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;

// The page "批量" of the results: how far the batch has come, its molecules as a sortable table
// (a row's double-click opens that molecule's results), and the exports of the finished
// molecules' structures as one file and of the table as CSV.
class BatchPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit BatchPanel(Dialogs &dialogs, QWidget *parent = nullptr);

    void show_batch(const QList<BatchEntry> &entries);
    void update_entry(int index, const BatchEntry &entry);
    void show_progress(const QString &text);
    // How many molecules run at once here: the user's choice, the machine's cores at first.
    int parallel() const;

    void export_structures();
    void export_csv();

signals:
    // The molecule at `index` of the batch, as the user chose it in the table.
    void open_requested(int index);

private:
    void offer_exports();

    Dialogs &m_dialogs;
    BatchTableModel *m_model;
    QLabel *m_progress;
    QTableView *m_table;
    QPushButton *m_structures;
    QPushButton *m_csv;
    QSpinBox *m_parallel;
    QTimer *m_fit_columns;
};
