#include "calc/xtb_output_reader.h"
#include "calc/xtb_output_text.h"
#include "chem/xyz.h"
#include "support/registered_test.h"
#include "window/convergence_chart.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace xtb_output_text;

namespace {

constexpr double kcal = 627.5094740631;

QLineSeries *series_named(const ConvergenceChart &chart, const QString &name)
{
    for (QAbstractSeries *series : chart.chart()->series()) {
        if (series->name() == name)
            return qobject_cast<QLineSeries *>(series);
    }
    return nullptr;
}

void feed(ConvergenceChart &chart, const QString &fixture)
{
    XtbOutputReader reader;
    for (const XtbEvent &event : reader.feed_text(pane_text(fixture)))
        chart.on_event(event);
}

// Whether the view, painted, shows the series' colour inside the plot area (the legend, which
// shows every colour, lies outside it).
bool painted_in(ConvergenceChart &chart, const QLineSeries *series)
{
    const QImage image = chart.grab().toImage();
    const QRect plot = chart.mapFromScene(chart.chart()->mapToScene(chart.chart()->plotArea()))
                           .boundingRect()
                           .intersected(image.rect());
    const QRgb colour = series->color().rgb();
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        for (int x = plot.left(); x <= plot.right(); ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Whether every linear axis is labelled at a few round numbers, each where its value lies: 1, 2
// or 5 times a power of ten apart, counted from zero ("0", "-0.2", "-0.4"), not at even
// divisions such as -6.5, -14.4, nor zero as "-2.77556e-17".
bool axes_labelled_at_round_numbers(const ConvergenceChart &chart)
{
    for (QAbstractAxis *abstract : chart.chart()->axes()) {
        auto *axis = qobject_cast<QCategoryAxis *>(abstract);
        if (!axis)
            continue;
        const QStringList labels = axis->categoriesLabels();
        bool round = labels.size() >= 2 && labels.size() <= 7;
        const double step = round ? labels[1].toDouble() - labels[0].toDouble() : 0;
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
        const auto whole = [](double x) { return std::abs(x - std::round(x)) < 1e-9; };
        round = round && whole(mantissa) && QList<double>{1, 2, 5}.contains(std::round(mantissa));
        for (const QString &label : labels) {
            const double value = label.toDouble();
            round = round && label.size() <= 5 && whole(value / step)
                && std::abs(axis->endValue(label) - value) < 1e-9 * step;
        }
        if (!round) {
            qWarning() << axis->titleText() << labels;
            return false;
        }
    }
    return true;
}

} // namespace

class TestConvergenceChart : public QObject
{
    Q_OBJECT

private slots:
    void optimisation_plots_energy_and_gradient_per_cycle()
    {
        ConvergenceChart chart;
        chart.resize(640, 420);
        feed(chart, u"opt_ethanol.out"_s);

        // The batch reaches the chart by itself.
        QTRY_VERIFY(series_named(chart, u"能量"_s) && series_named(chart, u"能量"_s)->count() == 6);
        const QLineSeries *energy = series_named(chart, u"能量"_s);
        QLineSeries *gradient = series_named(chart, u"梯度范数"_s);
        const QLineSeries *threshold = series_named(chart, u"收敛阈值"_s);
        QCOMPARE(energy->at(0), QPointF(1, 0));
        QCOMPARE(energy->at(5), QPointF(6, (-11.3943385 - -11.3933684) * kcal));
        QCOMPARE(gradient->count(), 6);
        QCOMPARE(gradient->at(0), QPointF(1, 0.0195168));
        QCOMPARE(gradient->at(5), QPointF(6, 0.0005227));
        QCOMPARE(threshold->points(), (QList<QPointF>{{1, 0.001}, {6, 0.001}}));

        const auto *log_axis = qobject_cast<QLogValueAxis *>(gradient->attachedAxes().last());
        QVERIFY(log_axis);
        QVERIFY(log_axis->min() < 0.0005227 && log_axis->max() > 0.0195168);
        const auto *x_axis
            = qobject_cast<QValueAxis *>(chart.chart()->axes(Qt::Horizontal).first());
        QCOMPARE(x_axis->min(), 1.0);
        QCOMPARE(x_axis->max(), 6.0);
        QVERIFY(axes_labelled_at_round_numbers(chart));
        QVERIFY(painted_in(chart, energy));
        QVERIFY(painted_in(chart, gradient));
    }

    void md_plots_temperature_and_energies_against_time()
    {
        ConvergenceChart chart;
        chart.resize(640, 420);
        feed(chart, u"md_water.out"_s);
        // In two pieces, as the follower of the growing file reports them.
        const QList<XyzFrame> frames = read_xyz(fixture_bytes(u"md_water.trj"_s)).frames;
        chart.on_md_frames(frames.first(30), 0);
        chart.on_md_frames(frames.sliced(30), 30);
        chart.flush();

        // Step 0 has no temperature yet.
        const QLineSeries *temperature = series_named(chart, u"温度"_s);
        QCOMPARE(temperature->points(), (QList<QPointF>{{0.80, 477}, {1.60, 794}}));
        QLineSeries *total = series_named(chart, u"总能量"_s);
        QCOMPARE(total->count(), 3);
        QCOMPARE(total->at(0), QPointF(0, 0));
        // Each energy against its own first value: the total energy of the first MD line holds
        // the kinetic energy the run starts with, the first frame's potential energy does not.
        QLineSeries *potential = series_named(chart, u"势能"_s);
        QCOMPARE(potential->count(), 42);
        QCOMPARE(potential->at(0), QPointF(0, 0));
        QCOMPARE(potential->at(41).x(), 41 * 12 * 4 / 1000.0);
        QCOMPARE(potential->at(41).y(), (-5.061812739384 - -5.070369819159) * kcal);
        QCOMPARE(total->at(2).y(), (-5.05929 - -5.06046) * kcal);
        const QAbstractAxis *energy_axis = potential->attachedAxes().last();
        QCOMPARE(energy_axis->titleText(), u"相对能量 (kcal/mol)<br>各曲线以首值为零"_s);
        const auto *x_axis
            = qobject_cast<QValueAxis *>(chart.chart()->axes(Qt::Horizontal).first());
        QCOMPARE(x_axis->max(), 2.0);
        QVERIFY(axes_labelled_at_round_numbers(chart));
        QVERIFY(painted_in(chart, potential));
    }

    // With "dump" below "step" xtb writes a frame every step: 25 frames over the 0.1 ps.
    void md_frames_written_every_step_spread_over_the_time()
    {
        ConvergenceChart chart;
        chart.resize(640, 420);
        feed(chart, u"md_water_dump_below_step.out"_s);
        const QList<XyzFrame> frames
            = read_xyz(fixture_bytes(u"md_water_dump_below_step.trj"_s)).frames;
        QCOMPARE(frames.size(), 25);
        chart.on_md_frames(frames, 0);
        chart.flush();

        const QLineSeries *potential = series_named(chart, u"势能"_s);
        QCOMPARE(potential->count(), 25);
        for (int frame = 0; frame < 25; ++frame)
            QCOMPARE(potential->at(frame).x(), frame * 0.004);
        const auto *x_axis
            = qobject_cast<QValueAxis *>(chart.chart()->axes(Qt::Horizontal).first());
        QCOMPARE(x_axis->max(), 0.1);
    }

    void thousands_of_cycles_reach_the_chart_in_one_batch()
    {
        ConvergenceChart chart;
        chart.resize(640, 420);
        chart.on_event(OptimisationSetup{5000, 1e-6, 1e-4});
        for (int cycle = 1; cycle <= 5000; ++cycle) {
            // A spike at cycle 2500 must survive the thinning of what is drawn.
            const double gradient = cycle == 2500 ? 10.0 : 1.0 / cycle;
            chart.on_event(OptimisationCycle{cycle, -42.0 - cycle * 1e-6, gradient});
        }
        QLineSeries *energy = series_named(chart, u"能量"_s);
        QCOMPARE(energy->count(), 0);
        QVERIFY(!painted_in(chart, energy));
        chart.flush();
        QVERIFY(painted_in(chart, energy));

        // Far fewer points drawn than a chart's width of pixels, from the first to the last.
        const QLineSeries *gradient = series_named(chart, u"梯度范数"_s);
        QVERIFY(gradient->count() <= 400);
        QCOMPARE(gradient->at(0), QPointF(1, 1.0));
        QCOMPARE(gradient->at(gradient->count() - 1), QPointF(5000, 1.0 / 5000));
        QVERIFY(gradient->points().contains(QPointF(2500, 10.0)));
        QCOMPARE(energy->at(energy->count() - 1).x(), 5000.0);
    }

    void out_of_sight_it_catches_up_when_shown()
    {
        ConvergenceChart chart;
        chart.resize(640, 420);
        feed(chart, u"opt_ethanol.out"_s);
        // Hidden behind the output, it waits for its slower batch; shown, it draws at once.
        QCOMPARE(series_named(chart, u"能量"_s)->count(), 0);
        chart.show();
        QCOMPARE(series_named(chart, u"能量"_s)->count(), 6);
        QVERIFY(painted_in(chart, series_named(chart, u"能量"_s)));
    }

    void a_new_run_starts_empty()
    {
        ConvergenceChart chart;
        feed(chart, u"opt_ethanol.out"_s);
        chart.flush();
        chart.clear();
        QVERIFY(chart.chart()->series().isEmpty());
        QVERIFY(chart.chart()->axes().isEmpty());

        // The next run's reference energy is its own first cycle.
        feed(chart, u"ohess_water.out"_s);
        chart.flush();
        QCOMPARE(series_named(chart, u"能量"_s)->at(0), QPointF(1, 0));
    }
};

VELQUIN_TEST(TestConvergenceChart)
#include "test_convergence_chart.moc"
