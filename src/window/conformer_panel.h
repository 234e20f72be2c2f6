#pragma once

#include "conformers/conformer_results.h"

#include <QWidget>

class Dialogs;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class StructureView;

// The page "构象" of the results: how many conformers were generated, optimised and kept, the
// unique ones ranked with their Boltzmann weights, the chosen one in a structure view (laid over
// the lowest one on request), and the exports of the ensemble and of the table.
class ConformerPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit ConformerPanel(Dialogs &dialogs, QWidget *parent = nullptr);

    void show_results(const ConformerResults &results);
    // A search under way, or none yet.
    void show_progress(const QString &text);

    void export_ensemble();
    void export_csv();

private:
    void show_chosen();

    Dialogs &m_dialogs;
    ConformerResults m_results;
    QLabel *m_summary;
    QTableWidget *m_table;
    StructureView *m_view;
    QCheckBox *m_overlay;
    QPushButton *m_ensemble;
    QPushButton *m_csv;
};
