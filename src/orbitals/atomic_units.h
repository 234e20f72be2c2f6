#pragma once

// xtb's atomic units in the units shown (CODATA 2018): the Bohr radius in Å, the Hartree in eV.
inline constexpr double angstrom_per_bohr = 0.529177210903;
inline constexpr double electronvolts_per_hartree = 27.211386245988;
