/*
 * Holds the element table and the lookups into it by number, by symbol and by a looser atom label.
 * The label reader picks out up to two letters and passes them to the symbol lookup, which
 * searches the table; numeric text in either goes through the bounds check of the number lookup.
 * The table is constant, so the lookups share no changing state.
 */
#include "chem/elements.h"

#include <QByteArray>
#include <array>

namespace {

// The casts keep the low eight bits after each shift: 0xFF1493 becomes 0xFF, 0x14 and 0x93.
constexpr Rgb rgb(std::uint32_t hex)
{
    return {std::uint8_t(hex >> 16), std::uint8_t(hex >> 8), std::uint8_t(hex)};
}

// Radii: Cordero et al. (2008) up to curium, low-spin values for Mn, Fe and Co; Pyykkö and
// Atsumi (2009) after it. Colours: the usual Jmol CPK set up to meitnerium; the heavier ones
// have no customary colour and share one.
constexpr Rgb superheavy = rgb(0xFF1493);
// Each row holds the atomic number, symbol, covalent radius in Å and colour. The rows must stay in
// order of atomic number without gaps, because element() finds number n at index n - 1 and does
// not compare the row's own number. A changed radius also changes which atoms find_bonds joins.
constexpr std::array<Element, largest_atomic_number> table{{
    {1, "H", 0.31, rgb(0xFFFFFF)},
    {2, "He", 0.28, rgb(0xD9FFFF)},
    {3, "Li", 1.28, rgb(0xCC80FF)},
    {4, "Be", 0.96, rgb(0xC2FF00)},
    {5, "B", 0.84, rgb(0xFFB5B5)},
    {6, "C", 0.76, rgb(0x909090)},
    {7, "N", 0.71, rgb(0x3050F8)},
    {8, "O", 0.66, rgb(0xFF0D0D)},
    {9, "F", 0.57, rgb(0x90E050)},
    {10, "Ne", 0.58, rgb(0xB3E3F5)},
    {11, "Na", 1.66, rgb(0xAB5CF2)},
    {12, "Mg", 1.41, rgb(0x8AFF00)},
    {13, "Al", 1.21, rgb(0xBFA6A6)},
    {14, "Si", 1.11, rgb(0xF0C8A0)},
    {15, "P", 1.07, rgb(0xFF8000)},
    {16, "S", 1.05, rgb(0xFFFF30)},
    {17, "Cl", 1.02, rgb(0x1FF01F)},
    {18, "Ar", 1.06, rgb(0x80D1E3)},
    {19, "K", 2.03, rgb(0x8F40D4)},
    {20, "Ca", 1.76, rgb(0x3DFF00)},
    {21, "Sc", 1.70, rgb(0xE6E6E6)},
    {22, "Ti", 1.60, rgb(0xBFC2C7)},
    {23, "V", 1.53, rgb(0xA6A6AB)},
    {24, "Cr", 1.39, rgb(0x8A99C7)},
    {25, "Mn", 1.39, rgb(0x9C7AC7)},
    {26, "Fe", 1.32, rgb(0xE06633)},
    {27, "Co", 1.26, rgb(0xF090A0)},
    {28, "Ni", 1.24, rgb(0x50D050)},
    {29, "Cu", 1.32, rgb(0xC88033)},
    {30, "Zn", 1.22, rgb(0x7D80B0)},
    {31, "Ga", 1.22, rgb(0xC28F8F)},
    {32, "Ge", 1.20, rgb(0x668F8F)},
    {33, "As", 1.19, rgb(0xBD80E3)},
    {34, "Se", 1.20, rgb(0xFFA100)},
    {35, "Br", 1.20, rgb(0xA62929)},
    {36, "Kr", 1.16, rgb(0x5CB8D1)},
    {37, "Rb", 2.20, rgb(0x702EB0)},
    {38, "Sr", 1.95, rgb(0x00FF00)},
    {39, "Y", 1.90, rgb(0x94FFFF)},
    {40, "Zr", 1.75, rgb(0x94E0E0)},
    {41, "Nb", 1.64, rgb(0x73C2C9)},
    {42, "Mo", 1.54, rgb(0x54B5B5)},
    {43, "Tc", 1.47, rgb(0x3B9E9E)},
    {44, "Ru", 1.46, rgb(0x248F8F)},
    {45, "Rh", 1.42, rgb(0x0A7D8C)},
    {46, "Pd", 1.39, rgb(0x006985)},
    {47, "Ag", 1.45, rgb(0xC0C0C0)},
    {48, "Cd", 1.44, rgb(0xFFD98F)},
    {49, "In", 1.42, rgb(0xA67573)},
    {50, "Sn", 1.39, rgb(0x668080)},
    {51, "Sb", 1.39, rgb(0x9E63B5)},
    {52, "Te", 1.38, rgb(0xD47A00)},
    {53, "I", 1.39, rgb(0x940094)},
    {54, "Xe", 1.40, rgb(0x429EB0)},
    {55, "Cs", 2.44, rgb(0x57178F)},
    {56, "Ba", 2.15, rgb(0x00C900)},
    {57, "La", 2.07, rgb(0x70D4FF)},
    {58, "Ce", 2.04, rgb(0xFFFFC7)},
    {59, "Pr", 2.03, rgb(0xD9FFC7)},
    {60, "Nd", 2.01, rgb(0xC7FFC7)},
    {61, "Pm", 1.99, rgb(0xA3FFC7)},
    {62, "Sm", 1.98, rgb(0x8FFFC7)},
    {63, "Eu", 1.98, rgb(0x61FFC7)},
    {64, "Gd", 1.96, rgb(0x45FFC7)},
    {65, "Tb", 1.94, rgb(0x30FFC7)},
    {66, "Dy", 1.92, rgb(0x1FFFC7)},
    {67, "Ho", 1.92, rgb(0x00FF9C)},
    {68, "Er", 1.89, rgb(0x00E675)},
    {69, "Tm", 1.90, rgb(0x00D452)},
    {70, "Yb", 1.87, rgb(0x00BF38)},
    {71, "Lu", 1.87, rgb(0x00AB24)},
    {72, "Hf", 1.75, rgb(0x4DC2FF)},
    {73, "Ta", 1.70, rgb(0x4DA6FF)},
    {74, "W", 1.62, rgb(0x2194D6)},
    {75, "Re", 1.51, rgb(0x267DAB)},
    {76, "Os", 1.44, rgb(0x266696)},
    {77, "Ir", 1.41, rgb(0x175487)},
    {78, "Pt", 1.36, rgb(0xD0D0E0)},
    {79, "Au", 1.36, rgb(0xFFD123)},
    {80, "Hg", 1.32, rgb(0xB8B8D0)},
    {81, "Tl", 1.45, rgb(0xA6544D)},
    {82, "Pb", 1.46, rgb(0x575961)},
    {83, "Bi", 1.48, rgb(0x9E4FB5)},
    {84, "Po", 1.40, rgb(0xAB5C00)},
    {85, "At", 1.50, rgb(0x754F45)},
    {86, "Rn", 1.50, rgb(0x428296)},
    {87, "Fr", 2.60, rgb(0x420066)},
    {88, "Ra", 2.21, rgb(0x007D00)},
    {89, "Ac", 2.15, rgb(0x70ABFA)},
    {90, "Th", 2.06, rgb(0x00BAFF)},
    {91, "Pa", 2.00, rgb(0x00A1FF)},
    {92, "U", 1.96, rgb(0x008FFF)},
    {93, "Np", 1.90, rgb(0x0080FF)},
    {94, "Pu", 1.87, rgb(0x006BFF)},
    {95, "Am", 1.80, rgb(0x545CF2)},
    {96, "Cm", 1.69, rgb(0x785CE3)},
    {97, "Bk", 1.68, rgb(0x8A4FE3)},
    {98, "Cf", 1.68, rgb(0xA136D4)},
    {99, "Es", 1.65, rgb(0xB31FD4)},
    {100, "Fm", 1.67, rgb(0xB31FBA)},
    {101, "Md", 1.73, rgb(0xB30DA6)},
    {102, "No", 1.76, rgb(0xBD0D87)},
    {103, "Lr", 1.61, rgb(0xC70066)},
    {104, "Rf", 1.57, rgb(0xCC0059)},
    {105, "Db", 1.49, rgb(0xD1004F)},
    {106, "Sg", 1.43, rgb(0xD90045)},
    {107, "Bh", 1.41, rgb(0xE00038)},
    {108, "Hs", 1.34, rgb(0xE6002E)},
    {109, "Mt", 1.29, rgb(0xEB0026)},
    {110, "Ds", 1.28, superheavy},
    {111, "Rg", 1.21, superheavy},
    {112, "Cn", 1.22, superheavy},
    {113, "Nh", 1.36, superheavy},
    {114, "Fl", 1.43, superheavy},
    {115, "Mc", 1.62, superheavy},
    {116, "Lv", 1.75, superheavy},
    {117, "Ts", 1.65, superheavy},
    {118, "Og", 1.57, superheavy},
}};

} // namespace

// Null for numbers outside 1 to largest_atomic_number, which callers must test for. The pointer
// leads into the constant table, so it stays valid and needs no freeing.
const Element *element(int atomic_number)
{
    if (atomic_number < 1 || atomic_number > largest_atomic_number)
        return nullptr;
    return &table[atomic_number - 1];
}

// Takes a symbol in any letter case or an atomic number written as text: "CL" and "17" both give
// 17.
std::optional<int> atomic_number(QByteArrayView symbol)
{
    if (symbol.isEmpty())
        return std::nullopt;
    bool is_number = false;
    const int number = symbol.toInt(&is_number);
    // A number out of range ends the search here: "119" gives no element.
    if (is_number)
        return element(number) ? std::optional(number) : std::nullopt;
    // Deuterium and tritium are hydrogen, and the table has no rows for their symbols.
    if (symbol.compare("D", Qt::CaseInsensitive) == 0
        || symbol.compare("T", Qt::CaseInsensitive) == 0)
        return 1;
    for (const Element &each : table) {
        if (symbol.compare(each.symbol, Qt::CaseInsensitive) == 0)
            return each.number;
    }
    return std::nullopt;
}

// Reads an element from a label that may carry digits or signs around its letters, and records
// whether the two letters used stood side by side. A label that is empty or holds a space or tab
// is returned unread.
AtomLabel read_atom_label(QByteArrayView label)
{
    const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    AtomLabel read;
    if (label.isEmpty() || label.contains(' ') || label.contains('\t'))
        return read;
    bool is_number = false;
    const int number = label.toInt(&is_number);
    // A purely numeric label is an atomic number, so it is settled before the letter scan: "6" is
    // carbon, "0" no element.
    if (is_number) {
        read.atomic_number = element(number) ? std::optional(number) : std::nullopt;
        return read;
    }
    char letters[2] = {};
    qsizetype taken = 0;
    qsizetype first_at = -1;
    // Stops at the second letter and skips other characters. "Cl12" gives C at 0 and l at 1, not
    // apart; "C1A" gives C at 0 and A at 2, apart, since 2 is not 0 + 1.
    for (qsizetype at = 0; at < label.size() && taken < 2; ++at) {
        if (!is_letter(label[at]))
            continue;
        if (taken == 0)
            first_at = at;
        else
            read.letters_apart = at != first_at + 1;
        letters[taken++] = label[at];
    }
    // Two letters count together, with no second try on the first alone: "CX1" looks up "CX" and
    // finds nothing. A label without letters passes an empty symbol, which has no element either.
    read.atomic_number = atomic_number(QByteArrayView(letters, taken));
    return read;
}
