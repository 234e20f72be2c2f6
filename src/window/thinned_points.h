#pragma once

#include <QList>
#include <QPointF>

// The points of a curve as a chart draws them, held in bounded memory however many come in:
// every point while they are few, then each run of neighbouring points as its lowest and its
// highest, in their order, so that a spike still shows. The runs grow longer as points come.
class ThinnedPoints
{
public:
    void append(QPointF point);
    // What to draw: at most some two hundred points, the last one always among them.
    QList<QPointF> drawn() const;

private:
    struct Run
    {
        QPointF low, high;
        bool low_first = true;
        int count = 0;
        void take(QPointF point);
        void take(const Run &later);
    };
    void close_run();

    QList<QPointF> m_points; // while they are few
    QList<Run> m_runs; // the closed runs, once they are many
    Run m_open; // the run being filled
    int m_per_run = 0;
    QPointF m_last;
};
