#pragma once

// The standard atomic weight of the element of atomic number 1 to 118 in daltons (g/mol); for an
// element without a stable isotope, the mass number of its longest-lived one. 0 for any other
// number.
double atomic_mass(int atomic_number);
