/*
 * Lists the vibrations first and attaches displacements only after the two lists have been found
 * to agree.
 */
#include "chem/normal_modes.h"

#include <cmath>

namespace {

// `vibspectrum` prints two decimals, g98.out four.
bool same_wavenumber(double from_vibspectrum, double from_g98)
{
    // Rounding to two decimals shifts a value by up to 0.005; the rest is slack for floating
    // point.
    return std::abs(from_vibspectrum - from_g98) <= 0.0051;
}

} // namespace

QList<NormalMode> normal_modes(const QList<VibspectrumRow> &rows, const QList<G98Mode> &g98_modes)
{
    QList<NormalMode> modes;
    for (const VibspectrumRow &row : rows) {
        if (row.is_vibration)
            modes.append({row.mode, row.wavenumber, row.ir_intensity, {}});
    }
    if (modes.size() != g98_modes.size())
        return modes;
    // All pairs are compared before any is filled, so either every mode gets its displacements or
    // none does.
    for (qsizetype at = 0; at < modes.size(); ++at) {
        if (!same_wavenumber(modes[at].wavenumber, g98_modes[at].wavenumber))
            return modes;
    }
    for (qsizetype at = 0; at < modes.size(); ++at)
        modes[at].displacements = g98_modes[at].displacements;
    return modes;
}
