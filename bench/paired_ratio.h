#pragma once

#include <QString>
#include <functional>
#include <optional>

// A figure measured in interleaved pairs: the median of the pairs' ratios and their spread.
struct PairedRatio
{
    double median = 0;
    double low = 0; // the lowest and the highest pair's ratio
    double high = 0;
    int pairs = 0;
    double with_ms = 0; // the median of each side
    double without_ms = 0;
};

// One timed side of a pair: milliseconds, or nothing when the work did not go as it should.
using TimedSide = std::function<std::optional<double>()>;

// Times `with`, then `without`, `pairs` times over, so that a change in the machine's load
// touches both sides of a pair alike. Empty when a side failed.
std::optional<PairedRatio> measure_pairs(
    int pairs, const TimedSide &with, const TimedSide &without);

// "1.042 (target at most 1.15; spread 0.981 to 1.113 over 9 interleaved pairs)", without the
// target when there is none.
QString describe(const PairedRatio &ratio, int decimals, const QString &target = {});
