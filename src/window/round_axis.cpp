#include "window/round_axis.h"

#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace {

// At most this many grid lines over an axis: enough to read a value off, few enough to stay
// apart in a small chart.
constexpr int most_lines = 6;

double round_interval(double span)
{
    if (!(span > 0))
        return 1;
    for (double power = std::pow(10.0, std::floor(std::log10(span / most_lines)));; power *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (span / (factor * power) <= most_lines)
                return factor * power;
        }
    }
}

} // namespace

RoundAxis::RoundAxis(QObject *parent)
    : QCategoryAxis(parent)
{
    setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
}

void RoundAxis::set_round_range(double low, double high, double least_interval)
{
    setRange(low, high);
    const double interval = std::max(least_interval, round_interval(high - low));
    const auto first = static_cast<qint64>(std::ceil(low / interval));
    const auto last = static_cast<qint64>(std::floor(high / interval));
    // A live chart sets its range many times a second; its labels change far more rarely.
    if (interval == m_interval && first == m_first && last == m_last)
        return;
    m_interval = interval;
    m_first = first;
    m_last = last;
    // The chart lays the axis out again on each change: once is enough for the new labels.
    QSignalBlocker quiet(this);
    for (const QString &label : categoriesLabels())
        remove(label);
    setStartValue(first * interval);
    for (qint64 multiple = first; multiple <= last; ++multiple) {
        const double value = multiple * interval;
        // Ten digits drop the last bits of a product such as 3 × 0.1 = 0.30000000000000004.
        append(QString::number(value, 'g', 10), value);
    }
    quiet.unblock();
    emit categoriesChanged();
}
