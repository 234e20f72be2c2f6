#pragma once

#include "chem/molecule.h"

#include <QString>

// The molecule's formula in Hill's order: C first and H second when there is carbon, then the
// other elements alphabetically by symbol (all of them alphabetically without carbon); a count
// of one is not written ("C2H6O", "H2O", "CH2Cl2", "H3N").
QString hill_formula(const Molecule &molecule);
