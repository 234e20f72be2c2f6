#pragma once

#include "chem/g98.h"
#include "chem/vibspectrum.h"

#include <QList>

// A vibration as the window shows it: the row of `vibspectrum`, and the displacements from
// g98.out for animating it.
struct NormalMode
{
    int mode = 0; // the number `vibspectrum` gives it
    double wavenumber = 0; // cm⁻¹; negative for an imaginary mode
    double ir_intensity = 0; // km/mol
    QList<Vec3> displacements; // one per atom; empty when g98.out has no matching mode

    bool is_imaginary() const { return wavenumber < 0; }
};

// The vibrations of `vibspectrum` (translations and rotations left out), each with the
// displacements of the g98.out mode at the same place in order. Displacements are attached only
// when both files list the same number of vibrations at the same wavenumbers (to the precision
// `vibspectrum` prints), so a mode is never animated with another one's motion.
QList<NormalMode> normal_modes(const QList<VibspectrumRow> &rows, const QList<G98Mode> &g98_modes);
