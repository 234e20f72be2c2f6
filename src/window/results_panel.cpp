#include "window/results_panel.h"

#include "tools/tr.h"
#include "window/convergence_chart.h"
#include "window/frequency_panel.h"
#include "window/orbital_panel.h"
#include "window/result_summary.h"
#include "window/structure_panel.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Translated when asked for, after the translators are in place.
QString md_trajectory_title()
{
    return Tr::tr("MD 轨迹（xtb.trj）");
}
QString overview_note()
{
    return Tr::tr("计算结束后，这里显示结果概要：结论、能量、能隙、热化学、虚频和用时；优化和分子动"
                  "力学的能量曲线在计算进行中就画在这里。");
}

QString optimised_caption(const Molecule &optimised, XtbResult::Optimisation optimisation)
{
    if (optimised.atoms.size() == 1)
        return Tr::tr("单个原子（xtbopt.xyz）：没有可优化的几何，也就没有优化路径");
    if (optimisation == XtbResult::Optimisation::NotConverged)
        return Tr::tr("优化未收敛：最后一步的结构（xtbopt.xyz）");
    return Tr::tr("优化后的结构（xtbopt.xyz）");
}

// Whether the frames of xtb.trj that arrived fit the interval xtb stated: an MD that ran all its
// steps wrote a known number of them, one ended early no more.
QString md_frames_problem(const XtbResult &result, int frames)
{
    if (!result.md_setup || frames == 0)
        return {};
    const bool unstable = std::any_of(result.warnings.cbegin(), result.warnings.cend(),
        [](const XtbWarning &warning) { return warning.kind == XtbWarning::Kind::MdUnstable; });
    const bool all_steps = result.md_mean_temperature && !unstable;
    const MdSetup &md = *result.md_setup;
    const int expected = md.frames_written();
    if (all_steps ? frames == expected : frames <= expected)
        return {};
    return Tr::tr("xtb.trj：有 %1 帧，但按 xtb 所说每 %2 步写一帧、共 %3 步，应有 %4 "
                  "帧，图中帧的时间可能不对")
        .arg(frames)
        .arg(md.trajectory_every)
        .arg(md.max_steps)
        .arg(expected);
}

} // namespace

ResultsPanel::ResultsPanel(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_summary(new ResultSummary)
    , m_chart(new ConvergenceChart)
    , m_structure(new StructurePanel(dialogs))
    , m_frequencies(new FrequencyPanel(dialogs))
    , m_orbitals(new OrbitalPanel(dialogs))
    , m_pages(new QTabWidget)
    , m_origin(new QLabel)
    , m_problems(new QLabel)
    , m_overview(new QSplitter(Qt::Vertical))
    , m_overview_note(new QLabel(overview_note()))
    , m_summary_area(new QScrollArea)
{
    m_summary->setObjectName(u"result_summary"_s);
    m_chart->setObjectName(u"convergence_chart"_s);
    // Tall enough for its axes' labels beside a summary that would take all the room it gets.
    m_chart->setMinimumHeight(280);
    m_structure->setObjectName(u"structure_panel"_s);
    m_frequencies->setObjectName(u"frequency_panel"_s);
    m_orbitals->setObjectName(u"orbital_panel"_s);
    m_pages->setObjectName(u"result_pages"_s);
    m_origin->setObjectName(u"result_origin"_s);
    m_origin->setWordWrap(true);
    m_origin->setContentsMargins(5, 5, 5, 5);
    m_origin->hide();
    m_problems->setObjectName(u"result_problems"_s);
    m_problems->setWordWrap(true);
    m_problems->setStyleSheet(u"color: #C00000"_s);
    m_problems->hide();

    // A long list of warnings scrolls instead of squeezing the chart away.
    m_summary_area->setWidget(m_summary);
    m_summary_area->setWidgetResizable(true);
    m_summary_area->setFrameShape(QFrame::NoFrame);
    m_summary_area->setObjectName(u"summary_area"_s);
    m_overview->setObjectName(u"overview"_s);
    m_overview->addWidget(m_summary_area);
    m_overview->addWidget(m_chart);
    m_overview_note->setObjectName(u"overview_note"_s);
    m_overview_note->setAlignment(Qt::AlignCenter);
    m_overview_note->setWordWrap(true);
    m_overview_note->setContentsMargins(20, 20, 20, 20);
    m_overview->addWidget(m_overview_note);
    // A larger window gives the chart the room; the summary keeps its own height (fit_summary).
    m_overview->setStretchFactor(0, 0);
    m_overview->setStretchFactor(1, 1);
    connect(m_overview, &QSplitter::splitterMoved, this, [this] { m_overview_moved = true; });
    m_overview->installEventFilter(this);
    // Until a run ends there is no summary, and the chart of a run goes on alone; a single point
    // or a frequency run has no curve, and its summary takes the page.
    m_summary_area->hide();
    m_chart->hide();
    show_overview_note();

    m_pages->setDocumentMode(true);
    m_pages->addTab(m_overview, Tr::tr("概要"));
    m_pages->addTab(m_structure, Tr::tr("结构"));
    m_pages->addTab(m_frequencies, Tr::tr("频率"));
    m_pages->addTab(m_orbitals, Tr::tr("轨道"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_origin);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_problems);

    connect(m_frequencies, &FrequencyPanel::displaced_structure_chosen, this,
        &ResultsPanel::input_offered);
}

void ResultsPanel::show_input(const QString &name, const StructureRead &read)
{
    m_structure->set_annotations({}, {});
    if (read.molecule)
        m_structure->show_structure(*read.molecule, Tr::tr("输入结构：") + name);
    else
        m_structure->show_nothing(Tr::tr("无法显示 %1：%2").arg(name, read.error));
}

void ResultsPanel::show_input_converting(const QString &name)
{
    m_structure->set_annotations({}, {});
    m_structure->show_nothing(Tr::tr("正在转换 %1 以显示…").arg(name));
}

void ResultsPanel::begin_run()
{
    m_summary->clear();
    m_summary_area->hide();
    m_chart->clear();
    m_chart->hide();
    m_structure->clear_trajectory();
    m_structure->set_annotations({}, {});
    m_frequencies->clear();
    m_orbitals->clear();
    m_problems->hide();
    m_origin->hide();
    show_overview_note();
}

void ResultsPanel::on_event(const XtbEvent &event)
{
    m_chart->on_event(event);
    if (m_chart->has_curves())
        m_chart->show();
    show_overview_note();
}

void ResultsPanel::on_md_frames(const QList<XyzFrame> &frames, int first_index, const QString &path)
{
    m_chart->on_md_frames(frames, first_index);
    m_structure->append_trajectory(md_trajectory_title(), path, frames, first_index);
}

void ResultsPanel::show_result(
    const VerdictWords &verdict, const XtbResult &result, const RunResults &files)
{
    // A chart out of sight catches up when it is shown; drawing it now would only delay the end.
    if (m_chart->isVisible())
        m_chart->flush();
    // The summary counts the cycles the path shows.
    XtbResult counted = result;
    counted.optimisation_cycles = optimisation_cycles(result, files);
    m_summary->show_result(verdict, counted);
    m_summary_area->show();
    show_overview_note();
    // The summary's new rows take their room once they are shown, after this event.
    QMetaObject::invokeMethod(this, &ResultsPanel::fit_summary, Qt::QueuedConnection);
    if (files.optimisation_path.frame_count() > 0) {
        m_structure->set_trajectory(Tr::tr("优化路径（xtbopt.log）"), files.optimisation_path,
            files.optimisation_path.frame_count() - 1);
    }
    m_structure->set_annotations(files.charges, files.bond_orders);
    if (files.optimised) {
        m_structure->show_structure(
            *files.optimised, optimised_caption(*files.optimised, result.optimisation));
    }
    m_frequencies->set_modes(files.modes, files.vibrating);
    m_frequencies->offer_displaced_structure(files.displaced_structure);
    m_orbitals->show_orbitals(files.molden);
    QStringList problems = files.problems;
    if (const QString md = md_frames_problem(result, m_structure->trajectory_frames());
        !md.isEmpty())
        problems << md;
    m_problems->setText(Tr::tr("读取结果文件时出错：\n") + problems.join(u'\n'));
    m_problems->setVisible(!problems.isEmpty());
}

void ResultsPanel::show_md_trajectory(const TrajectoryFile &trajectory)
{
    m_structure->set_trajectory(md_trajectory_title(), trajectory, trajectory.frame_count() - 1);
}

void ResultsPanel::add_page(QWidget *page, const QString &title)
{
    m_pages->addTab(page, title);
}

void ResultsPanel::show_page(QWidget *page)
{
    m_pages->setCurrentWidget(page);
}

void ResultsPanel::show_overview()
{
    m_pages->setCurrentWidget(m_overview);
}

void ResultsPanel::show_origin(const QString &origin)
{
    m_origin->setText(origin);
    m_origin->setVisible(!origin.isEmpty());
}

bool ResultsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A summary filled out of sight is fitted when its page is shown, at its real size.
    if (watched == m_overview && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, &ResultsPanel::fit_summary, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void ResultsPanel::fit_summary()
{
    // Once the user has set the split, it is theirs; without a chart the summary has the page,
    // and without a summary the chart.
    if (!m_overview->isVisible() || m_overview_moved || m_chart->isHidden()
        || m_summary_area->isHidden())
        return;
    const QList<int> sizes = m_overview->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int summary = std::min(m_summary->sizeHint().height(), total - m_chart->minimumHeight());
    if (summary > 0)
        m_overview->setSizes({summary, total - summary});
}

void ResultsPanel::show_overview_note()
{
    m_overview_note->setVisible(m_summary_area->isHidden() && m_chart->isHidden());
}
