#pragma once

#include <QWidget>

class ComparisonPanel;
class Dialogs;
class HistoryModel;
class HistoryStore;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
struct StoreError;

// The tab "历史": every recorded run, newest first, sortable by any column and filtered by a
// text; whole rows chosen, several at once. Its buttons open a run's results, compare the
// energies of the chosen runs, start a new calculation with a run's settings, remove records
// (never files) and export the list as CSV. The list is read when the tab is shown, and again
// whenever the store has changed, also by another window.
class HistoryView final : public QWidget
{
    Q_OBJECT

public:
    HistoryView(HistoryStore &store, Dialogs &dialogs, QWidget *parent = nullptr);

    // The keys of the chosen runs, in the list's order.
    QList<qint64> chosen_runs() const;
    void compare();
    void remove_chosen();
    void export_csv();
    // A line under the list on a call the store refused.
    void show_problem(const StoreError &error);

signals:
    void open_requested(qint64 run);
    void reuse_requested(qint64 run);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<int> chosen_rows() const;
    void read_list();
    void store_changed();
    void offer_actions();

    HistoryStore &m_store;
    Dialogs &m_dialogs;
    HistoryModel *m_model;
    QLineEdit *m_filter;
    QTableView *m_table;
    ComparisonPanel *m_comparison;
    QLabel *m_problem;
    QPushButton *m_open;
    QPushButton *m_compare;
    QPushButton *m_reuse;
    QPushButton *m_remove;
    QPushButton *m_export;
    bool m_stale = true; // the store has changed since the list was read
};
