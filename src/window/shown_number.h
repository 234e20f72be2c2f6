#pragma once

#include <QString>
#include <cmath>

// A number as the views show it: `decimals` places and a true minus sign ("−0.54", as a chemist
// writes it), and no "−0.00" for a value that rounds to zero.
inline QString shown_number(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals)
        .replace(u'-', QChar(0x2212));
}
