#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <optional>

struct Rgb
{
    std::uint8_t red = 0, green = 0, blue = 0;
};

struct Element
{
    int number = 0;
    const char *symbol = ""; // as written in the periodic table, e.g. "Cl"
    double covalent_radius = 0; // single-bond radius in Å
    Rgb colour; // the customary CPK colour
};

// xtb reads every element up to oganesson.
constexpr int largest_atomic_number = 118;

// The element of atomic number 1 to 118; nullptr for any other number.
const Element *element(int atomic_number);

// The atomic number of a symbol as XYZ files write it, read as xtb reads it: any letter case
// ("CL", "cl", "Cl"), "D" and "T" for the hydrogen isotopes, or the atomic number itself ("8").
// Takes the symbol alone, without blanks. Empty when no element has that symbol.
std::optional<int> atomic_number(QByteArrayView symbol);
