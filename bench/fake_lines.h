#pragma once

#include <string>

// The output of the fake xtb that floods the pane: numbered lines of 70 bytes with the line end,
// shared by the program that prints them and the benchmark that checks every one reached the pane.
inline constexpr int fake_line_count = 200000;

namespace fake_lines_detail {
// Writes `value` as `width` digits, zero-padded, ending just before `end`.
inline void put_digits(char *end, unsigned value, int width)
{
    for (int digit = 0; digit < width; ++digit, value /= 10)
        *--end = static_cast<char>('0' + value % 10);
}
} // namespace fake_lines_detail

// Line `index` without its line end, built from a template rather than printf so that the fake
// program spends its time writing, not formatting. Every twentieth line carries an Angstrom
// sign, as real xtb output now and then does, so the decoder's replacement path is part of the
// measurement. The program prints the sign itself; the benchmark passes "A", which is what the
// pane shows.
inline std::string fake_line(int index, const char *angstrom = "\xC3\x85")
{
    using fake_lines_detail::put_digits;
    std::string line = " cycle 000000  E = -42.000000000 Eh  dE = -0.0000000 rmsd = 0.0000 ";
    const auto at = [&line](std::size_t offset) { return line.data() + offset; };
    const auto value = static_cast<unsigned>(index);
    put_digits(at(13), value, 6);
    put_digits(at(32), value * 7919u % 1000000000u, 9);
    put_digits(at(52), (value * 104729u + 17u) % 10000000u, 7);
    put_digits(at(66), value % 9973u, 4);
    line += index % 20 == 0 ? angstrom : "a0";
    return line;
}
