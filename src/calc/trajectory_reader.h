#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

struct FrameAtom
{
    QString element;
    double x = 0, y = 0, z = 0; // Å
};

// One structure of xtb.trj with the energy and gradient norm that xtb wrote in its comment line.
struct TrajectoryFrame
{
    int index = 0; // 0 for the first frame of the file
    double energy = 0;
    double gradient_norm = 0;
    QList<FrameAtom> atoms;
};

// Reads xtb.trj as it grows: fed the bytes appended since the last read, in pieces of any size,
// it returns each frame once its last atom line is complete. Velocity lines that xtb adds after
// a frame when asked to are passed over.
class TrajectoryReader
{
public:
    QList<TrajectoryFrame> feed(QByteArrayView bytes);

private:
    void read_line(QByteArrayView line, QList<TrajectoryFrame> &done);

    QByteArray m_pending;
    TrajectoryFrame m_frame;
    int m_atoms_expected = 0;
    bool m_comment_next = false;
    int m_next_index = 0;
};
