#include "reader_bench.h"

#include "calc/output_lines.h"
#include "calc/xtb_output_reader.h"
#include "median.h"
#include "stall_watch.h"
#include "window/convergence_chart.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <algorithm>

namespace {

constexpr qsizetype read_bytes = 256 * 1024;

QByteArray repeated_to(const QString &fixture, int lines)
{
    QFile file(fixture);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(fixture));
    const QByteArray once = file.readAll();
    const int per_copy = int(once.count('\n'));
    QByteArray all;
    for (int copied = 0; copied < lines; copied += per_copy)
        all += once;
    return all;
}

// Milliseconds to decode `bytes` as the runner does, feeding the reader when there is one. The
// total of the events keeps the compiler from dropping the reader's work.
double decode_ms(const QByteArray &bytes, bool with_reader, qsizetype &events)
{
    QElapsedTimer clock;
    clock.start();
    OutputLineDecoder decoder;
    XtbOutputReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += read_bytes) {
        const QString lines = decoder.take_lines(
            QByteArrayView(bytes).sliced(at, std::min(read_bytes, bytes.size() - at)));
        if (with_reader)
            events += reader.feed_text(lines).size();
    }
    decoder.finish();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

PairedRatio bench_reader_cost(const QString &fixture, int lines, int pairs)
{
    const QByteArray bytes = repeated_to(fixture, lines);
    qsizetype events = 0;
    decode_ms(bytes, true, events); // warm-up
    QList<double> ratios, with_ms, without_ms;
    for (int pair = 0; pair < pairs; ++pair) {
        with_ms << decode_ms(bytes, true, events);
        without_ms << decode_ms(bytes, false, events);
        ratios << with_ms.last() / without_ms.last();
    }
    const auto [low, high] = std::minmax_element(ratios.cbegin(), ratios.cend());
    return {median(ratios), *low, *high, pairs, median(with_ms), median(without_ms)};
}

QList<double> bench_chart_stalls(int cycles, int rounds)
{
    QList<double> stalls;
    for (int round = 0; round < rounds; ++round) {
        ConvergenceChart chart;
        chart.resize(800, 500);
        chart.show();
        chart.on_event(OptimisationSetup{cycles, 5e-6, 1e-3});
        // The window's first paint is the start-up's, not the following's.
        QTest::qWaitForWindowExposed(&chart);
        QCoreApplication::processEvents();
        // Ten cycles a millisecond: far faster than xtb gives them, so every batch is full.
        QTimer feeder;
        feeder.setInterval(1);
        int cycle = 0;
        QEventLoop loop;
        QObject::connect(&feeder, &QTimer::timeout, &loop, [&] {
            for (int i = 0; i < 10 && cycle < cycles; ++i, ++cycle)
                chart.on_event(
                    OptimisationCycle{cycle + 1, -42.0 - 1e-3 / (cycle + 1), 0.1 / (cycle + 1)});
            if (cycle == cycles) {
                chart.flush();
                loop.quit();
            }
        });
        StallWatch watch;
        watch.start();
        feeder.start();
        loop.exec();
        QCoreApplication::processEvents(); // the last batch is painted
        stalls << watch.stop();
    }
    return stalls;
}
