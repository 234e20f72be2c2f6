#pragma once

#include <QList>
#include <QString>

// A figure measured in interleaved pairs: the median of the ratios and their spread.
struct PairedRatio
{
    double median = 0;
    double low = 0;
    double high = 0;
    int pairs = 0;
    double with_ms = 0; // medians of each side
    double without_ms = 0;
};

// What the reader of xtb's output adds to decoding it: real xtb output (an optimisation) repeated
// to `lines` lines, decoded in 256 KiB reads, with and without the reader fed each read's lines.
PairedRatio bench_reader_cost(const QString &fixture, int lines, int pairs);

// The longest stalls of the event loop, in ms, while the live chart, shown, follows `cycles`
// optimisation cycles arriving as fast as a small molecule gives them, once per round.
QList<double> bench_chart_stalls(int cycles, int rounds);
