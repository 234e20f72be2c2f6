#pragma once

#include "chem/molecule.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Where the text of a frame lies in the bytes it was read from: its count line's first byte,
// and its size up to the end of its last line (of velocities, when they follow its atoms),
// without that line's break.
struct FramePlace
{
    qint64 offset = 0;
    qint64 size = 0;

    friend bool operator==(const FramePlace &, const FramePlace &) = default;
};

// One structure of an XYZ file with the comment line written above its atoms.
struct XyzFrame
{
    Molecule molecule;
    QString comment; // the second line of the frame as written, UTF-8 decoded
    FramePlace place;

    friend bool operator==(const XyzFrame &, const XyzFrame &) = default;
};

struct XyzRead
{
    QList<XyzFrame> frames; // in file order; empty when `error` is set
    QString error; // empty on success, else the reason for the user naming the line at fault
};

// Reads every frame of an XYZ file: a single structure, xtb's optimisation log (xtbopt.log) or
// its MD trajectory (xtb.trj). Each frame is an atom count, a comment line and that many lines
// "label x y z" (further columns are ignored), in xtb.trj written with "velo= true" followed by
// as many lines of three velocity components, which are skipped. Blank lines where a count is
// expected are skipped, so trailing blank lines are harmless. LF, CR LF and CR all end lines.
// Atom lines are read as xtb reads them: labels as read_atom_label() says, numbers as Fortran
// writes them ("0.982200D+00", "1.5-3"). Text that programs append after the atoms, the first
// line of which is neither a count nor an atom, ends the file as it ends xtb's reading.
// Refused: an empty file, one that begins with a byte-order mark, a count that is not a whole
// number, a count of zero, fewer or more atom lines than the count, an atom line that cannot be
// read, a label that names no element or that xtb would read as another element.
XyzRead read_xyz(const QByteArray &bytes);

// Reads the frames of an XYZ file while a program is still writing it (xtb.trj during an MD
// run), from the pieces appended to it in order. Each frame is returned once, when it is whole,
// with its place counted from the first byte fed.
// Velocity lines may follow a frame's atoms, so the first frame is known to be whole only when
// the line after it has arrived (or at finish()); every later one is whole at its last atom, or
// at its last velocity line when the first frame had them.
class TrajectoryStream
{
public:
    // The frames completed by these bytes; none after an error.
    QList<XyzFrame> feed(QByteArrayView appended);

    // Once the file is complete: the frames not returned yet, or the error that stopped the
    // reading, or the reason why what is left is not whole frames. An error names the line as
    // counted from the start of the file.
    XyzRead finish();

    // Why the reading stopped; empty while all is well.
    const QString &error() const { return m_error; }

private:
    QByteArray m_pending; // the bytes after the last frame returned
    qsizetype m_lines_before = 0; // lines of the file before m_pending
    qint64 m_bytes_before = 0; // bytes of the file before m_pending
    qsizetype m_frames_read = 0;
    std::optional<bool> m_velocities; // known after the first frame
    QString m_error;
};

struct FrameEnergy
{
    double energy = 0; // Eh
    std::optional<double> gradient_norm; // Eh/a0, when the comment gives it
};

// The energy xtb writes into each frame's comment, e.g. " energy: -11.3943 gnorm: 0.0005 xtb: …".
// Empty when the comment holds no readable "energy:" value.
std::optional<FrameEnergy> frame_energy(const QString &comment);
