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

// How xtb 6.5.1 reads the label of an atom line. A whole number is the atomic number ("8", "+6");
// otherwise xtb takes the first two letters in any case and passes over everything else, so
// "C1" is carbon, "Cl2" and "Cla" chlorine, "1H" hydrogen, but "C1A" calcium.
struct AtomLabel
{
    std::optional<int> atomic_number; // empty when xtb cannot map the label either
    // The two letters xtb joins stand apart in the label ("C1A", "H2O"): the element it reads
    // is most likely not the one the label names.
    bool letters_apart = false;
};
AtomLabel read_atom_label(QByteArrayView label);
