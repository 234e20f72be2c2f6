/*
 * Lists ranked conformers in a table and draws the selected one, alone or laid over the lowest.
 * show_results stores the results and selects the first row; that selection, like any later one or
 * a change of the overlay box, leads to show_chosen, which reads the structures from the
 * conformers' folders. Both exports work from the stored results, not from the table's cells.
 * Table rows and result rows share their index, so the table must stay in the order it was filled.
 */
#include "window/conformer_panel.h"

#include "calc/xtb_files.h"
#include "chem/xyz.h"
#include "conformers/kabsch_rmsd.h"
#include "tools/tr.h"
#include "window/conformer_words.h"
#include "window/dialogs.h"
#include "window/file_saving.h"
#include "window/structure_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Reads the first frame of the optimised structure in the conformer's folder. A file that cannot
// be opened and one that yields no frames both give an empty result, so callers need a single
// check.
std::optional<Molecule> optimised_structure(const ConformerRow &row)
{
    QFile file(QDir(row.folder).filePath(xtb_files::optimised_structure));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const XyzRead read = read_xyz(file.readAll());
    if (read.frames.isEmpty())
        return std::nullopt;
    return read.frames.constFirst().molecule;
}

} // namespace

ConformerPanel::ConformerPanel(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_summary(new QLabel(Tr::tr("构象搜索的结果会列在这里：选择一个分子，然后点击“构象搜索…”。")))
    , m_table(new QTableWidget)
    , m_view(new StructureView(dialogs))
    , m_overlay(new QCheckBox(Tr::tr("与最低构象叠合显示")))
    , m_ensemble(new QPushButton(Tr::tr("导出构象系综…")))
    , m_csv(new QPushButton(Tr::tr("导出 CSV")))
{
    auto *column = new QVBoxLayout(this);
    m_summary->setObjectName(u"conformer_summary"_s);
    m_summary->setWordWrap(true);
    column->addWidget(m_summary);
    m_table->setObjectName(u"conformer_table"_s);
    m_table->setAccessibleName(Tr::tr("排序后的构象"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_view->setObjectName(u"conformer_view"_s);
    m_view->set_reader_name(Tr::tr("所选构象"));
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(m_table);
    split->addWidget(m_view);
    column->addWidget(split, 1);
    auto *buttons = new QHBoxLayout;
    m_overlay->setObjectName(u"conformer_overlay"_s);
    m_ensemble->setObjectName(u"conformer_export_ensemble"_s);
    m_csv->setObjectName(u"conformer_export_csv"_s);
    buttons->addWidget(m_overlay);
    buttons->addStretch();
    buttons->addWidget(m_ensemble);
    buttons->addWidget(m_csv);
    column->addLayout(buttons);
    // There is nothing to export until show_results brings rows.
    m_ensemble->setEnabled(false);
    m_csv->setEnabled(false);

    connect(m_table, &QTableWidget::itemSelectionChanged, this, &ConformerPanel::show_chosen);
    // Toggling the overlay redraws the current selection; with no row selected it changes nothing.
    connect(m_overlay, &QCheckBox::toggled, this, &ConformerPanel::show_chosen);
    connect(m_ensemble, &QPushButton::clicked, this, &ConformerPanel::export_ensemble);
    connect(m_csv, &QPushButton::clicked, this, &ConformerPanel::export_csv);
}

void ConformerPanel::show_progress(const QString &text)
{
    // Replaces the summary only; the table and the exports keep the results of the previous search
    // while a new one runs.
    m_summary->setText(text);
}

void ConformerPanel::show_results(const ConformerResults &results)
{
    // Stored before the table changes, because selecting a row below runs show_chosen, which looks
    // up its folder in m_results.
    m_results = results;
    m_summary->setText(conformer_summary_words(results));
    const QStringList headings = conformer_headings(results);
    const QList<QStringList> cells = conformer_cells(results);
    m_table->clear();
    m_table->setColumnCount(int(headings.size()));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->setRowCount(int(cells.size()));
    for (int row = 0; row < cells.size(); ++row) {
        for (int column = 0; column < cells[row].size(); ++column) {
            auto *item = new QTableWidgetItem(cells[row][column]);
            // Column 1 keeps the default left alignment; the others are right-aligned.
            if (column != 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_ensemble->setEnabled(!results.rows.isEmpty());
    m_csv->setEnabled(!results.rows.isEmpty());
    // Selecting the first row draws it through the selection signal. Without rows no such signal
    // draws anything, so the view is emptied by hand to remove the previous molecule.
    if (!results.rows.isEmpty())
        m_table->selectRow(0);
    else
        m_view->set_molecule({});
}

// The chosen conformer, over the lowest one when asked and when their atoms pair up.
void ConformerPanel::show_chosen()
{
    // Whole rows are selected, so this holds one item for each cell of a single row, and the first
    // is enough to tell which row it is.
    const QList<QTableWidgetItem *> chosen = m_table->selectedItems();
    if (chosen.isEmpty() || m_results.rows.isEmpty())
        return;
    const std::optional<Molecule> molecule
        = optimised_structure(m_results.rows[chosen.constFirst()->row()]);
    // Empties the view, so that the previous conformer is not taken for the one now selected.
    if (!molecule)
        return m_view->set_molecule({});
    const std::optional<Molecule> lowest = optimised_structure(m_results.rows.constFirst());
    // The condition is the ticked box together with a readable lowest structure. If either is
    // missing, or superposed gives no result, the chosen conformer is drawn alone.
    const std::optional<Molecule> laid
        = m_overlay->isChecked() && lowest ? superposed(*lowest, *molecule) : std::nullopt;
    if (laid)
        m_view->set_overlay(*lowest, *laid);
    else
        m_view->set_molecule(*molecule);
}

void ConformerPanel::export_ensemble()
{
    QStringList problems;
    const SaveRequest request{Tr::tr("导出构象系综"), {Tr::tr("XYZ 文件 (*.xyz)")}, u"xyz"_s,
        Tr::tr("导出构象系综失败：")};
    const QString path = save_through_dialog(
        m_dialogs, request, [this, &problems] { return ensemble_xyz(m_results, problems); });
    // problems is filled while the text is built inside save_through_dialog, so it can be checked
    // only afterwards. The warning needs a returned path as well, since it speaks of conformers
    // left out of an exported file.
    if (!path.isEmpty() && !problems.isEmpty())
        m_dialogs.show_box(Dialogs::Box::Warning, Tr::tr("警告"),
            Tr::tr("这些构象的结构无法读取，未导出：\n") + problems.join(u'\n'));
}

void ConformerPanel::export_csv()
{
    const SaveRequest request{
        Tr::tr("导出 CSV"), {Tr::tr("CSV 文件 (*.csv)")}, u"csv"_s, Tr::tr("导出 CSV 失败：")};
    // The text is made by a callback, so the CSV is built from m_results only if
    // save_through_dialog asks for it.
    save_through_dialog(m_dialogs, request, [this] { return conformer_csv(m_results); });
}
