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
    const auto [low, high] = std::minmax_element(ratios.cbegin(), ratios.cend());
    return PairedRatio{median(ratios), *low, *high, pairs, median(with_ms), median(without_ms)};
}

QString describe(const PairedRatio &ratio, int decimals)
{
    return u"%1 (spread %2 to %3 over %4 interleaved pairs)"_s.arg(
        QString::number(ratio.median, 'f', decimals), QString::number(ratio.low, 'f', decimals),
        QString::number(ratio.high, 'f', decimals), QString::number(ratio.pairs));
}
