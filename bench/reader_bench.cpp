#include "reader_bench.h"

#include "calc/output_lines.h"
#include "calc/xtb_output_reader.h"

#include <QElapsedTimer>
#include <QFile>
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
    // Decoding in memory cannot fail.
    return *measure_pairs(
        pairs, [&] { return decode_ms(bytes, true, events); },
        [&] { return decode_ms(bytes, false, events); });
}
