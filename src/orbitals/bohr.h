#pragma once

// The Bohr radius in Å (CODATA 2018), the length xtb converts its coordinates with.
inline constexpr double angstrom_per_bohr = 0.529177210903;
