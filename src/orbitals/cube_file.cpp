/*
 * Builds the whole cube file in memory, then writes it in one go. The header gives the box and the
 * atoms, and the grid's values follow in their stored order. Nothing reaches the target path until
 * the final commit, so a failure leaves an existing file there untouched.
 */
#include "orbitals/cube_file.h"

#include "tools/tr.h"

#include <QSaveFile>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A comment line's text on one line, as readers take the first two lines whole.
QByteArray one_line(const QString &text)
{
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line.toUtf8() + '\n';
}

// The double parameters also convert the literal 0s of the axis lines, which %f could not take as
// ints.
void append_formatted(QByteArray &out, const char *format, int count, double a, double b, double c)
{
    char line[64];
    const int length = std::snprintf(line, sizeof line, format, count, a, b, c);
    out.append(line, length);
}

} // namespace

QString write_cube(const QString &path, const ScalarGrid &grid, const QList<MoldenAtom> &atoms,
    const QString &title, const QString &comment)
{
    const GridBox &box = grid.box;
    QByteArray out = one_line(title) + one_line(comment);
    const Vec3 &origin = box.origin_bohr;
    append_formatted(
        out, "%5d%12.6f%12.6f%12.6f\n", int(atoms.size()), origin.x, origin.y, origin.z);
    const double h = box.spacing_bohr;
    append_formatted(out, "%5d%12.6f%12.6f%12.6f\n", box.counts[0], h, 0, 0);
    append_formatted(out, "%5d%12.6f%12.6f%12.6f\n", box.counts[1], 0, h, 0);
    append_formatted(out, "%5d%12.6f%12.6f%12.6f\n", box.counts[2], 0, 0, h);
    for (const MoldenAtom &atom : atoms) {
        char line[80];
        const Vec3 &p = atom.position_bohr;
        const int length = std::snprintf(line, sizeof line, "%5d%12.6f%12.6f%12.6f%12.6f\n",
            atom.atomic_number, double(atom.atomic_number), p.x, p.y, p.z);
        out.append(line, length);
    }
    // Each (x, y) row of z values starts a line of its own, as Gaussian writes them.
    const int rows = box.counts[0] * box.counts[1], row_length = box.counts[2];
    // Each value takes 13 characters, plus the line ends: a row of 80 needs 1040 + 13 + 1 = 1054
    // bytes.
    out.reserve(out.size() + qsizetype(rows) * (row_length * 13 + row_length / 6 + 1));
    for (int row = 0; row < rows; ++row) {
        for (int k = 0; k < row_length; ++k) {
            char value[32];
            const int length = std::snprintf(value, sizeof value, "%13.5E",
                double(grid.values[std::size_t(row) * row_length + k]));
            out.append(value, length);
            // A row of 8 breaks after k = 5 and k = 7; a row of 6 meets both conditions at once
            // and still gets one line end.
            if (k % 6 == 5 || k + 1 == row_length)
                out.append('\n');
        }
    }
    // Without a successful commit() QSaveFile discards its temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        return Tr::tr("写不了 %1：%2").arg(path, file.errorString());
    return {};
}
