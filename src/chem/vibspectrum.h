#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One row of xtb's `vibspectrum` file (Turbomole's format), e.g.
// "     7        a           -65.69         0.28865       YES     YES".
struct VibspectrumRow
{
    int mode = 0; // numbered from 1 over all 3N rows
    double wavenumber = 0; // cm⁻¹; negative for an imaginary mode
    double ir_intensity = 0; // km/mol
    // xtb writes "-" as the selection rules of the translations and rotations it projected out
    // and no symmetry label; every vibration reads "YES". A single atom has no vibration,
    // whatever xtb writes.
    bool is_vibration = false;

    bool is_imaginary() const { return is_vibration && wavenumber < 0; }
    friend bool operator==(const VibspectrumRow &, const VibspectrumRow &) = default;
};

struct VibspectrumRead
{
    QList<VibspectrumRow> rows; // in file order; empty when `error` is set
    QString error; // empty on success, else the reason naming the line at fault
};

// Reads the rows between "$vibrational spectrum" and "$end"; "#" lines are headings.
VibspectrumRead read_vibspectrum(const QByteArray &bytes);
