#include "calc/trajectory_follow.h"

#include <QFile>

namespace {
// xtb writes a frame every few tens of milliseconds at most; the chart draws a few times a second.
constexpr int poll_ms = 250;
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
    m_reader = {};
    m_poll.start();
}

void TrajectoryFollow::finish()
{
    if (!m_poll.isActive())
        return;
    read_appended();
    m_poll.stop();
}

void TrajectoryFollow::read_appended()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return; // not written yet
    if (file.size() < m_offset) {
        m_offset = 0;
        m_reader = {};
    }
    if (!file.seek(m_offset))
        return;
    const QByteArray bytes = file.readAll();
    m_offset += bytes.size();
    for (const TrajectoryFrame &each : m_reader.feed(bytes))
        emit frame(each);
}
