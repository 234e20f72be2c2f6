#pragma once

#include "chem/xyz.h"

#include <QList>
#include <QString>

// A trajectory kept in its file (xtb.trj, xtbopt.log): only where each frame begins is held,
// and a frame is read from the file when it is asked for, so that a run of any length costs a
// few bytes a frame.
class TrajectoryFile
{
public:
    TrajectoryFile() = default;
    explicit TrajectoryFile(const QString &path);

    // Frames read from the file in order, each with its place in it.
    void append(const QList<XyzFrame> &frames);

    const QString &path() const { return m_path; }
    int frame_count() const { return int(m_starts.size()); }

    // Frame `index` (from 0) as the file holds it, or why it cannot be read any more (the file
    // was removed or written anew since).
    XyzRead frame(int index) const;

private:
    QString m_path;
    QList<qint64> m_starts; // of each frame's text
    qint64 m_end = 0; // of the last frame's text
};

struct IndexedTrajectory
{
    TrajectoryFile trajectory; // its whole frames
    QString error; // why the file or its last frame could not be read; empty when all is well
};

// Indexes the frames of the XYZ file at `path`, reading it piece by piece. A last frame cut short
// (a stopped optimisation's half-written cycle) is left out and named in `error`, after the whole
// frames before it.
IndexedTrajectory index_trajectory(const QString &path);
