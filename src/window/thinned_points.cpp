#include "window/thinned_points.h"

#include <utility>

namespace {

// A segment every few pixels of a chart's width: more shows nothing new, and each segment of a
// curve is stroked on its own, which made drawing thousands of them most of a redraw.
constexpr qsizetype most_runs = 100;
constexpr qsizetype most_points = 2 * most_runs;

} // namespace

// Points come in the order of their x, and so the lowest and the highest are drawn.
void ThinnedPoints::Run::take(QPointF point)
{
    if (count == 0 || point.y() < low.y())
        low = point;
    if (count == 0 || point.y() > high.y())
        high = point;
    low_first = low.x() <= high.x();
    ++count;
}

void ThinnedPoints::Run::take(const Run &later)
{
    if (later.low.y() < low.y())
        low = later.low;
    if (later.high.y() > high.y())
        high = later.high;
    low_first = low.x() <= high.x();
    count += later.count;
}

void ThinnedPoints::append(QPointF point)
{
    m_last = point;
    if (m_per_run == 0) {
        m_points.append(point);
        if (m_points.size() <= most_points)
            return;
        // Too many to draw each: from here on, runs of them.
        m_per_run = 4;
        const QList<QPointF> points = std::exchange(m_points, {});
        for (QPointF each : points) {
            m_open.take(each);
            if (m_open.count == m_per_run)
                close_run();
        }
        return;
    }
    m_open.take(point);
    if (m_open.count == m_per_run)
        close_run();
}

void ThinnedPoints::close_run()
{
    m_runs.append(std::exchange(m_open, {}));
    if (m_runs.size() < most_runs)
        return;
    // Twice as long runs, half as many.
    QList<Run> merged;
    merged.reserve(most_runs / 2);
    for (qsizetype at = 0; at + 1 < m_runs.size(); at += 2) {
        Run pair = m_runs[at];
        pair.take(m_runs[at + 1]);
        merged.append(pair);
    }
    m_runs = merged;
    m_per_run *= 2;
}

QList<QPointF> ThinnedPoints::drawn() const
{
    if (m_per_run == 0)
        return m_points;
    QList<QPointF> shown;
    shown.reserve(2 * (m_runs.size() + 1) + 1);
    const auto add = [&shown](const Run &run) {
        shown << (run.low_first ? run.low : run.high) << (run.low_first ? run.high : run.low);
    };
    for (const Run &run : m_runs)
        add(run);
    if (m_open.count > 0)
        add(m_open);
    if (shown.last() != m_last)
        shown << m_last;
    return shown;
}
