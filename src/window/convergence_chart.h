#pragma once

#include "calc/xtb_output.h"
#include "chem/xyz.h"
#include "window/thinned_points.h"

#include <QChartView>
#include <QList>
#include <QPointF>
#include <QTimer>

class QAbstractAxis;
class QLineSeries;
class QLogValueAxis;
class RoundAxis;

// The live chart of a run: for an optimisation the energy (kcal/mol above the first cycle's) and
// the gradient norm (logarithmic) against the cycle; for MD the temperature and the energies
// (kcal/mol, each against its own first value, as the axis says) against the simulated time.
// Points come in as xtb writes them and reach the chart together a few times a second (once a
// second while it is out of sight, and at once when it is shown), so a fast stream of cycles
// costs one redraw per batch, not one per point; a long curve is kept and drawn thinned to some
// two hundred points.
class ConvergenceChart final : public QChartView
{
    Q_OBJECT

public:
    explicit ConvergenceChart(QWidget *parent = nullptr);

    // Empties the chart for a new run.
    void clear();
    void on_event(const XtbEvent &event);
    // Frames of xtb.trj add the potential energy between the MD lines, which come every 200
    // steps; `first_index` is the first frame's place in the file.
    void on_md_frames(const QList<XyzFrame> &frames, int first_index);
    // Draws what has come in since the last batch; the batch timer calls it.
    void flush();
    // Whether the run has anything to plot: an optimisation or an MD has begun.
    bool has_curves() const { return m_mode != Mode::Empty; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Mode { Empty, Optimisation, Md };
    struct Curve
    {
        QLineSeries *series = nullptr;
        ThinnedPoints points;
        bool changed = false;
        std::optional<double> zero; // the energy the curve is drawn against, Eh
    };
    struct Range
    {
        double low = 0, high = 0;
        bool empty = true;
        void include(double value);
    };

    void set_mode(Mode mode);
    Curve make_curve(const QString &name, QAbstractAxis *y_axis);
    void add(Curve &curve, QPointF point, Range &y_range);
    // kcal/mol against the curve's first energy, which `energy` becomes if it is the first.
    double relative_energy(Curve &curve, double energy);

    Mode m_mode = Mode::Empty;
    RoundAxis *m_x_axis = nullptr;
    RoundAxis *m_left_axis = nullptr;
    QLogValueAxis *m_log_axis = nullptr; // the right axis of an optimisation
    RoundAxis *m_right_axis = nullptr; // the right axis of an MD run
    Curve m_energy, m_gradient, m_threshold, m_temperature, m_potential;
    Range m_x_range, m_left_range, m_right_range;
    double m_gradient_threshold = 0;
    MdSetup m_md_setup;
    QTimer m_batch;
};
