/*
 * Runs two timed sides alternately and reduces the timings to a median ratio with its spread,
 * which the second function turns into a line of text. One failed run discards the whole
 * measurement.
 */
#include "paired_ratio.h"

#include "median.h"

#include <algorithm>

using namespace Qt::StringLiterals;

std::optional<PairedRatio> measure_pairs(int pairs, const TimedSide &with, const TimedSide &without)
{
    QList<double> ratios, with_ms, without_ms;
    for (int pair = 0; pair < pairs; ++pair) {
        const std::optional<double> with_time = with();
        if (!with_time)
            return std::nullopt;
        const std::optional<double> without_time = without();
        if (!without_time)
            return std::nullopt;
        with_ms << *with_time;
        without_ms << *without_time;
        ratios << *with_time / *without_time;
    }
    if (ratios.isEmpty())
        return std::nullopt;
    // The median is taken over the pairs' own ratios, so it can differ from with_ms / without_ms:
    // pairs 10/5, 9/3 and 8/8 give ratios 2, 3 and 1, median 2, while the side medians give 9/5 =
    // 1.8.
    const auto [low, high] = std::minmax_element(ratios.cbegin(), ratios.cend());
    return PairedRatio{median(ratios), *low, *high, pairs, median(with_ms), median(without_ms)};
}

QString describe(const PairedRatio &ratio, int decimals, const QString &target)
{
    const auto fixed = [decimals](double value) { return QString::number(value, 'f', decimals); };
    return u"%1 (%2spread %3 to %4 over %5 interleaved pairs)"_s.arg(fixed(ratio.median),
        target.isEmpty() ? QString() : u"target "_s + target + u"; "_s, fixed(ratio.low),
        fixed(ratio.high), QString::number(ratio.pairs));
}
