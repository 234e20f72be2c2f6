#pragma once

#include "chem/normal_modes.h"

#include <QByteArray>
#include <QList>
#include <QPointF>

enum class LineShape { Lorentzian, Gaussian };

struct Broadening
{
    LineShape shape = LineShape::Lorentzian;
    double full_width = 20; // at half maximum, cm⁻¹
};

// The IR spectrum from `first` to `last` cm⁻¹ in steps of `step`: each real mode as a band of
// the chosen shape whose height is its IR intensity, so an isolated band peaks at its mode's
// wavenumber with the intensity xtb gives. Imaginary modes are no absorption and are left out.
QList<QPointF> ir_spectrum(const QList<NormalMode> &modes, const Broadening &broadening,
    double first, double last, double step);

// The spectrum as CSV: a heading line, then "wavenumber,intensity" a line, LF line ends.
QByteArray spectrum_csv(const QList<QPointF> &spectrum);
