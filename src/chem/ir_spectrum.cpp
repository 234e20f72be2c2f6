/*
 * Adds up one band per mode on an evenly spaced grid of wavenumbers, then pairs each height with
 * its wavenumber. A band is worked out only at the grid points within its reach, which keeps long
 * mode lists cheap.
 */
#include "chem/ir_spectrum.h"

#include <cmath>

namespace {

// Far out in its tails a band adds less than a millionth of its height.
double reach(const Broadening &broadening)
{
    // At 500 widths a Lorentzian is down to 1 / 1000001 of its height; a Gaussian at 3 widths is
    // already at 2 to the power of -36.
    return broadening.shape == LineShape::Lorentzian ? 500 * broadening.full_width
                                                     : 3 * broadening.full_width;
}

// Both shapes are 1 at offset 0 and one half at half the full width.
double band(const Broadening &broadening, double offset)
{
    const double half = broadening.full_width / 2;
    if (broadening.shape == LineShape::Lorentzian)
        return half * half / (offset * offset + half * half);
    return std::exp(-std::log(2.0) * offset * offset / (half * half));
}

} // namespace

QList<QPointF> ir_spectrum(const QList<NormalMode> &modes, const Broadening &broadening,
    double first, double last, double step)
{
    QList<QPointF> spectrum;
    if (step <= 0 || last < first || broadening.full_width <= 0)
        return spectrum;
    // The small addition keeps the last point when the division falls just short: 0.3 / 0.1 gives
    // 2.9999999999999996, which would lose the fourth point.
    const qsizetype count = qsizetype(std::floor((last - first) / step + 1e-9)) + 1;
    QList<double> heights(count, 0.0);
    for (const NormalMode &mode : modes) {
        if (mode.is_imaginary())
            continue;
        // Clamped to the grid; a band wholly outside it ends up with `from` above `to` and adds
        // nothing.
        const qsizetype from = std::max<qsizetype>(
            0, qsizetype(std::ceil((mode.wavenumber - reach(broadening) - first) / step)));
        const qsizetype to = std::min<qsizetype>(
            count - 1, qsizetype(std::floor((mode.wavenumber + reach(broadening) - first) / step)));
        for (qsizetype at = from; at <= to; ++at)
            heights[at]
                += mode.ir_intensity * band(broadening, first + at * step - mode.wavenumber);
    }
    spectrum.reserve(count);
    for (qsizetype at = 0; at < count; ++at)
        spectrum.append({first + at * step, heights[at]});
    return spectrum;
}

QByteArray spectrum_csv(const QList<QPointF> &spectrum)
{
    QByteArray csv = "wavenumber (cm-1),intensity (km/mol)\n";
    for (const QPointF &point : spectrum)
        csv += QByteArray::number(point.x(), 'g', 10) + ',' + QByteArray::number(point.y(), 'g', 8)
            + '\n';
    return csv;
}
