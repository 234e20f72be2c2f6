#pragma once

#include <QCategoryAxis>

// A value axis labelled at round numbers: 1, 2 or 5 times a power of ten, counted from zero, a
// few over its range. Qt's own dynamic ticks add the interval up from the lowest tick, so the
// tick at zero came out as -2.77556e-17; here each label is made from its own multiple.
class RoundAxis : public QCategoryAxis
{
    Q_OBJECT

public:
    explicit RoundAxis(QObject *parent = nullptr);

    // Shows `low` to `high` with grid lines no closer than `least_interval`.
    void set_round_range(double low, double high, double least_interval = 0);

private:
    double m_interval = 0;
    qint64 m_first = 0;
    qint64 m_last = -1;
};
