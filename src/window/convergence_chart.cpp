#include "window/convergence_chart.h"

#include "tools/tr.h"
#include "window/round_axis.h"

#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>

using namespace Qt::StringLiterals;

namespace {

constexpr double kcal_per_hartree = 627.5094740631;
// A batch every tenth of a second keeps the chart live without redrawing for every point.
constexpr int batch_ms = 100;
// Out of sight a batch costs nearly as much as in view: a new range makes the chart measure its
// axes' labels again, milliseconds each time. So a hidden chart catches up once a second, and at
// once when it is shown.
constexpr int hidden_batch_ms = 1000;

} // namespace

void ConvergenceChart::Range::include(double value)
{
    low = empty ? value : std::min(low, value);
    high = empty ? value : std::max(high, value);
    empty = false;
}

ConvergenceChart::ConvergenceChart(QWidget *parent)
    : QChartView(new QChart, parent)
{
    setRenderHint(QPainter::Antialiasing);
    setAccessibleName(Tr::tr("收敛曲线"));
    chart()->legend()->setAlignment(Qt::AlignBottom);
    // In a narrow window every pixel goes to the axes' labels, which Qt cuts short otherwise.
    chart()->setMargins(QMargins(2, 2, 2, 2));
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->setBackgroundRoundness(0);
    m_batch.setSingleShot(true);
    connect(&m_batch, &QTimer::timeout, this, &ConvergenceChart::flush);
}

void ConvergenceChart::clear()
{
    m_batch.stop();
    chart()->removeAllSeries();
    for (QAbstractAxis *axis : chart()->axes()) {
        chart()->removeAxis(axis);
        delete axis;
    }
    m_mode = Mode::Empty;
    m_x_axis = m_left_axis = m_right_axis = nullptr;
    m_log_axis = nullptr;
    m_energy = m_gradient = m_threshold = m_temperature = m_potential = Curve{};
    m_x_range = m_left_range = m_right_range = Range{};
    m_gradient_threshold = 0;
    m_md_setup = MdSetup{};
}

void ConvergenceChart::set_mode(Mode mode)
{
    if (m_mode == mode)
        return;
    if (m_mode != Mode::Empty)
        clear();
    m_mode = mode;
    m_x_axis = new RoundAxis;
    m_left_axis = new RoundAxis;
    chart()->addAxis(m_x_axis, Qt::AlignBottom);
    chart()->addAxis(m_left_axis, Qt::AlignLeft);
    if (mode == Mode::Optimisation) {
        m_x_axis->setTitleText(Tr::tr("优化步数"));
        m_left_axis->setTitleText(Tr::tr("相对能量 (kcal/mol)"));
        m_log_axis = new QLogValueAxis;
        // One set of grid lines, the left axis's: two sets at other heights would cross the
        // plot twice as often and read as one.
        m_log_axis->setGridLineVisible(false);
        m_log_axis->setTitleText(Tr::tr("梯度范数 (Eh/bohr)"));
        m_log_axis->setLabelFormat(u"%g"_s);
        chart()->addAxis(m_log_axis, Qt::AlignRight);
        m_energy = make_curve(Tr::tr("能量"), m_left_axis);
        m_gradient = make_curve(Tr::tr("梯度范数"), m_log_axis);
        m_threshold = make_curve(Tr::tr("收敛阈值"), m_log_axis);
        QPen dashed = m_threshold.series->pen();
        dashed.setStyle(Qt::DashLine);
        m_threshold.series->setPen(dashed);
    } else {
        m_x_axis->setTitleText(Tr::tr("模拟时间 (ps)"));
        m_left_axis->setTitleText(Tr::tr("温度 (K)"));
        m_right_axis = new RoundAxis;
        m_right_axis->setGridLineVisible(false);
        // Each energy has its own zero, the first value of its curve: the total energy of xtb's
        // first MD line holds the kinetic energy the run starts with, the first frame's
        // potential energy does not.
        m_right_axis->setTitleText(Tr::tr("相对能量 (kcal/mol)<br>各曲线以首值为零"));
        chart()->addAxis(m_right_axis, Qt::AlignRight);
        m_temperature = make_curve(Tr::tr("温度"), m_left_axis);
        m_energy = make_curve(Tr::tr("总能量"), m_right_axis);
        m_potential = make_curve(Tr::tr("势能"), m_right_axis);
    }
}

ConvergenceChart::Curve ConvergenceChart::make_curve(const QString &name, QAbstractAxis *y_axis)
{
    auto *series = new QLineSeries;
    series->setName(name);
    chart()->addSeries(series);
    series->attachAxis(m_x_axis);
    series->attachAxis(y_axis);
    return Curve{series, {}, false, std::nullopt};
}

double ConvergenceChart::relative_energy(Curve &curve, double energy)
{
    if (!curve.zero)
        curve.zero = energy;
    return (energy - *curve.zero) * kcal_per_hartree;
}

void ConvergenceChart::add(Curve &curve, QPointF point, Range &y_range)
{
    curve.points.append(point);
    curve.changed = true;
    m_x_range.include(point.x());
    y_range.include(point.y());
    if (!m_batch.isActive())
        m_batch.start(isVisible() ? batch_ms : hidden_batch_ms);
}

void ConvergenceChart::showEvent(QShowEvent *event)
{
    QChartView::showEvent(event);
    if (m_batch.isActive())
        flush();
}

void ConvergenceChart::on_event(const XtbEvent &event)
{
    if (const auto *setup = std::get_if<OptimisationSetup>(&event)) {
        set_mode(Mode::Optimisation);
        m_gradient_threshold = setup->gradient_threshold;
        if (m_gradient_threshold > 0)
            m_right_range.include(m_gradient_threshold);
    } else if (const auto *cycle = std::get_if<OptimisationCycle>(&event)) {
        set_mode(Mode::Optimisation);
        add(m_energy, {double(cycle->cycle), relative_energy(m_energy, cycle->energy)},
            m_left_range);
        // A logarithmic axis has no place for a zero.
        if (cycle->gradient_norm > 0)
            add(m_gradient, {double(cycle->cycle), cycle->gradient_norm}, m_right_range);
    } else if (const auto *setup = std::get_if<MdSetup>(&event)) {
        set_mode(Mode::Md);
        m_md_setup = *setup;
    } else if (const auto *step = std::get_if<MdStep>(&event)) {
        set_mode(Mode::Md);
        // At step 0 xtb has not measured a temperature yet and prints 0.
        if (step->step > 0)
            add(m_temperature, {step->time_ps, step->temperature}, m_left_range);
        add(m_energy, {step->time_ps, relative_energy(m_energy, step->total_energy)},
            m_right_range);
    }
}

void ConvergenceChart::on_md_frames(const QList<XyzFrame> &frames, int first_index)
{
    set_mode(Mode::Md);
    for (qsizetype at = 0; at < frames.size(); ++at) {
        if (const std::optional<FrameEnergy> energy = frame_energy(frames[at].comment)) {
            add(m_potential,
                {m_md_setup.frame_ps(first_index + int(at)),
                    relative_energy(m_potential, energy->energy)},
                m_right_range);
        }
    }
}

void ConvergenceChart::flush()
{
    m_batch.stop();
    if (m_mode == Mode::Empty || m_x_range.empty)
        return;
    if (m_mode == Mode::Optimisation && m_gradient_threshold > 0) {
        m_threshold.points = {};
        m_threshold.points.append({m_x_range.low, m_gradient_threshold});
        m_threshold.points.append(
            {std::max(m_x_range.high, m_x_range.low + 1), m_gradient_threshold});
        m_threshold.changed = true;
    }
    for (Curve *curve : {&m_energy, &m_gradient, &m_threshold, &m_temperature, &m_potential}) {
        if (curve->changed) {
            // One replacement draws the whole batch; appending point by point would redraw for
            // each of them.
            curve->series->replace(curve->points.drawn());
            curve->changed = false;
        }
    }

    const auto padded = [](const Range &range, double least) {
        const double margin = std::max((range.high - range.low) * 0.05, least);
        return std::pair{range.low - margin, range.high + margin};
    };
    if (m_mode == Mode::Optimisation) {
        // Cycles are whole numbers: no grid line between two of them.
        m_x_axis->set_round_range(m_x_range.low, std::max(m_x_range.high, m_x_range.low + 1), 1);
    } else
        m_x_axis->set_round_range(0, std::max(m_x_range.high, m_md_setup.total_ps));
    if (!m_left_range.empty) {
        const auto [low, high] = padded(m_left_range, 0.01);
        m_left_axis->set_round_range(low, high);
    }
    if (!m_right_range.empty) {
        if (m_log_axis) {
            m_log_axis->setRange(m_right_range.low / 2, m_right_range.high * 2);
        } else {
            const auto [low, high] = padded(m_right_range, 0.01);
            m_right_axis->set_round_range(low, high);
        }
    }
}
