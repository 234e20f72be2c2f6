/*
 * Shows a finished run's verdict and figures as label rows and keeps the same content as plain
 * text lines for the clipboard. show_result() starts from clear(), fills the headline and notes,
 * then hands each figure that is present to add_row(), which adds one form row and one text line
 * together, so the copied order is the order on screen. The copy button is enabled only from the
 * end of show_result() until the next clear().
 */
#include "window/result_summary.h"

#include "tools/tr.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString hartree(double value)
{
    return QString::number(value, 'f', 6) + u" Eh"_s;
}

QString seconds_text(double seconds)
{
    if (seconds < 60)
        return Tr::tr("%1 秒").arg(QString::number(seconds, 'f', 3));
    // The cast cuts the fraction off: 125.5 s gives 2 whole minutes, and 125.5 - 120 leaves 5.5 s
    // for the second part.
    const int minutes = int(seconds / 60);
    return Tr::tr("%1 分 %2 秒").arg(minutes).arg(seconds - minutes * 60.0, 0, 'f', 1);
}

QString optimisation_text(const XtbResult &result)
{
    switch (result.optimisation) {
    case XtbResult::Optimisation::Converged:
        return Tr::tr("已收敛，%n 步", nullptr, result.optimisation_cycles);
    case XtbResult::Optimisation::NotConverged:
        return Tr::tr("未收敛，%n 步", nullptr, result.optimisation_cycles);
    // Without a word on convergence the text below says how far the optimisation got. With no
    // cycle known it is empty, and show_result() then leaves the row out.
    case XtbResult::Optimisation::None:
        break;
    }
    // The cycles counted for the run (its path's, see optimisation_cycles()), or else the last
    // one xtb printed.
    const int cycles = result.optimisation_cycles > 0 ? result.optimisation_cycles
        : result.last_cycle                           ? result.last_cycle->cycle
                                                      : 0;
    return cycles > 0 ? Tr::tr("进行到第 %1 步").arg(cycles) : QString();
}

} // namespace

ResultSummary::ResultSummary(QWidget *parent)
    : QWidget(parent)
    , m_headline(new QLabel(this))
    , m_notes(new QLabel(this))
    , m_numbers(new QFormLayout)
    , m_copy(new QPushButton(Tr::tr("复制为纯文本"), this))
{
    QFont bold = m_headline->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_headline->setFont(bold);
    m_headline->setAccessibleName(Tr::tr("结论"));
    m_notes->setWordWrap(true);
    m_notes->setAccessibleName(Tr::tr("警告和错误"));
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_copy->setAccessibleDescription(Tr::tr("把结果摘要作为纯文本复制到剪贴板"));
    connect(m_copy, &QPushButton::clicked, this, &ResultSummary::copy_to_clipboard);

    // In a narrow column a value goes under its name rather than past the edge.
    m_numbers->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_headline);
    layout->addWidget(m_notes);
    // The form layout was created without a parent; adding it here hands it to the widget's own
    // layout.
    layout->addLayout(m_numbers);
    layout->addWidget(m_copy, 0, Qt::AlignLeft);
    // The stretch takes the spare height, which keeps the rows and the button together at the top.
    layout->addStretch();
    // A new widget starts in the same state as between runs: no rows, notes hidden, nothing to
    // copy.
    clear();
}

void ResultSummary::clear()
{
    m_headline->clear();
    m_notes->clear();
    m_notes->hide();
    // removeRow() also deletes the row's two labels. The rows below move up, so removing row 0
    // until none is left empties the form.
    while (m_numbers->rowCount() > 0)
        m_numbers->removeRow(0);
    m_lines.clear();
    m_copy->setEnabled(false);
}

void ResultSummary::add_row(const QString &field, const QString &value)
{
    auto *name = new QLabel(field + Tr::tr("："));
    auto *shown = new QLabel(value);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setAccessibleName(field);
    shown->setAccessibleDescription(field + Tr::tr("：") + value);
    name->setBuddy(shown);
    // Both labels were made without a parent; the layout makes them children of this widget, which
    // then owns them.
    m_numbers->addRow(name, shown);
    m_lines << field + Tr::tr("：") + value;
}

void ResultSummary::show_result(const VerdictWords &verdict, const XtbResult &result)
{
    // Rows and text lines are only ever appended below, so without this a second result would
    // follow the first.
    clear();
    m_headline->setText(verdict.headline);
    m_headline->setAccessibleDescription(verdict.headline);
    m_lines << Tr::tr("结论：") + verdict.headline;
    if (!verdict.notes.isEmpty()) {
        m_notes->setText(verdict.notes.join(u'\n'));
        m_notes->setAccessibleDescription(m_notes->text());
        m_notes->show();
        // Each note becomes a line of its own, without a field name.
        m_lines << verdict.notes;
    }

    // xtb's final lines of an MD run describe the structure it started from.
    const bool md = result.md_setup.has_value();
    // An MD keeps this energy under another name, while the gradient and the gap are left out, as
    // they too would describe the starting structure.
    if (result.total_energy)
        add_row(md ? Tr::tr("起始结构能量") : Tr::tr("总能量"), hartree(*result.total_energy));
    if (result.gradient_norm && !md)
        add_row(Tr::tr("梯度范数"), QString::number(*result.gradient_norm, 'f', 6) + u" Eh/bohr"_s);
    if (result.homo_lumo_gap && !md)
        add_row(
            Tr::tr("HOMO-LUMO 能隙"), QString::number(*result.homo_lumo_gap, 'f', 4) + u" eV"_s);
    if (const QString optimisation = optimisation_text(result); !optimisation.isEmpty())
        add_row(Tr::tr("几何优化"), optimisation);
    if (result.zero_point_energy)
        add_row(Tr::tr("零点能"), hartree(*result.zero_point_energy));
    if (result.total_enthalpy)
        add_row(Tr::tr("总焓"), hartree(*result.total_enthalpy));
    if (result.total_free_energy)
        add_row(Tr::tr("总自由能"), hartree(*result.total_free_energy));
    // A count of 0 still gets a row, because it is a result; a missing count gets none. The lowest
    // frequency is added only when there is an imaginary mode: a count of 2 with -150.5 gives "2
    // 个（最低 -150.50 cm⁻¹）".
    if (result.imaginary_count) {
        QString modes = Tr::tr("%1 个").arg(*result.imaginary_count);
        if (*result.imaginary_count > 0 && result.lowest_frequency)
            modes += Tr::tr("（最低 %1 cm⁻¹）")
                         .arg(QString::number(*result.lowest_frequency, 'f', 2));
        add_row(Tr::tr("虚频"), modes);
    }
    if (md) {
        add_row(Tr::tr("MD 时长"), QString::number(result.md_setup->total_ps, 'f', 2) + u" ps"_s);
        add_row(
            Tr::tr("MD 设定温度"), QString::number(result.md_setup->temperature, 'f', 2) + u" K"_s);
    }
    // Tested apart from the setup, so an MD that stated its settings but gave no mean still shows
    // the rows above.
    if (result.md_mean_temperature)
        add_row(
            Tr::tr("MD 平均温度"), QString::number(*result.md_mean_temperature, 'f', 1) + u" K"_s);
    if (result.wall_seconds)
        add_row(Tr::tr("耗时"), seconds_text(*result.wall_seconds));
    m_copy->setEnabled(true);
}

QString ResultSummary::plain_text() const
{
    // The last line ends in a newline too, but an empty summary gives an empty string rather than
    // a lone newline.
    return m_lines.isEmpty() ? QString() : m_lines.join(u'\n') + u'\n';
}

void ResultSummary::copy_to_clipboard() const
{
    QGuiApplication::clipboard()->setText(plain_text());
}
