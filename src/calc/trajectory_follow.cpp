#include "calc/trajectory_follow.h"

#include <QFile>

namespace {
// xtb writes a frame every few tens of milliseconds at most; the chart draws a few times a second.
constexpr int poll_ms = 250;
// What is read at a time: a trajectory that has grown by a hundred megabytes since the last look
// (a cluster job's, brought back whole) passes through a quarter of a megabyte at a time.
constexpr qint64 piece_bytes = 1 << 18;
} // namespace

TrajectoryFollow::TrajectoryFollow(QObject *parent)
    : QObject(parent)
{
    m_poll.setInterval(poll_ms);
    connect(&m_poll, &QTimer::timeout, this, &TrajectoryFollow::read_appended);
}

void TrajectoryFollow::start(const QString &path)
{
    m_path = path;
    m_offset = 0;
    m_reported = 0;
    m_stream = {};
    m_poll.start();
}

void TrajectoryFollow::finish()
{
    if (!m_poll.isActive())
        return;
    read_appended();
    m_poll.stop();
    // A last frame cut short by a stop is no frame; the whole ones have been reported.
    report(m_stream.finish().frames);
}

void TrajectoryFollow::read_appended()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return; // not written yet
    if (file.size() < m_offset) {
        m_offset = 0;
        m_reported = 0;
        m_stream = {};
    }
    if (!file.seek(m_offset))
        return;
    while (!file.atEnd()) {
        const QByteArray bytes = file.read(piece_bytes);
        if (bytes.isEmpty())
            return;
        m_offset += bytes.size();
        report(m_stream.feed(bytes));
    }
}

void TrajectoryFollow::report(const QList<XyzFrame> &whole)
{
    if (whole.isEmpty())
        return;
    const int first = m_reported;
    m_reported += int(whole.size());
    emit frames(whole, first, m_path);
}
