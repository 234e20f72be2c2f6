/*
 * Indexing feeds the file in pieces to a stream parser and keeps only the offsets of the frames it
 * returns. Reading a frame later opens the file again and parses just that frame's bytes, so a
 * file changed in between has to be noticed then.
 */
#include "chem/trajectory_file.h"

#include "tools/tr.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {
// Enough of a file at a time to read quickly, little enough to keep the memory it takes small.
constexpr qint64 piece_bytes = 1 << 20;
} // namespace

TrajectoryFile::TrajectoryFile(const QString &path)
    : m_path(path)
{ }

void TrajectoryFile::append(const QList<XyzFrame> &frames)
{
    // Frames have to come in file order, since the end of one is taken from the start of the next.
    for (const XyzFrame &frame : frames) {
        m_starts.append(frame.place.offset);
        m_end = frame.place.offset + frame.place.size;
    }
}

XyzRead TrajectoryFile::frame(int index) const
{
    if (index < 0 || index >= frame_count())
        return {{}, Tr::tr("没有第 %1 帧").arg(index + 1)};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, Tr::tr("无法读取 %1：%2").arg(m_path, file.errorString())};
    const qint64 start = m_starts[index];
    // With starts 0 and 120 and an end of 250, frame 0 is bytes 0 to 120 and frame 1 bytes 120 to
    // 250.
    const qint64 end = index + 1 < frame_count() ? m_starts[index + 1] : m_end;
    const QString changed = Tr::tr("%1 已被改写，读不出第 %2 帧").arg(m_path).arg(index + 1);
    if (file.size() < m_end || !file.seek(start))
        return {{}, changed};
    XyzRead read = read_xyz(file.read(end - start));
    // Bytes that no longer parse as exactly one frame mean the offsets do not fit the file any
    // more.
    if (read.frames.size() != 1)
        return {{}, changed};
    read.frames.first().place = {start, end - start};
    return read;
}

IndexedTrajectory index_trajectory(const QString &path)
{
    IndexedTrajectory indexed{TrajectoryFile(path), {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        indexed.error = Tr::tr("无法读取：") + file.errorString();
        return indexed;
    }
    TrajectoryStream stream;
    while (!file.atEnd() && stream.error().isEmpty())
        indexed.trajectory.append(stream.feed(file.read(piece_bytes)));
    const XyzRead rest = stream.finish();
    // Whole frames that come with an error are still indexed.
    indexed.trajectory.append(rest.frames);
    indexed.error = rest.error;
    return indexed;
}
