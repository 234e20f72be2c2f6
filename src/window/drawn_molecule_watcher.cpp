/*
 * Polls a folder for its newest molecule and announces it if it is fresh and not the one announced
 * last. The path and creation time of the last find are the only memory between polls, and watch()
 * clears the path to begin anew.
 */
#include "window/drawn_molecule_watcher.h"

#include "drawing/molecule_watch.h"
#include "tools/tr.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int first_poll_ms = 100;
constexpr int poll_interval_ms = 1000;
} // namespace

DrawnMoleculeWatcher::DrawnMoleculeWatcher(QString molecules, Clock clock, QObject *parent)
    : QObject(parent)
    , m_molecules(std::move(molecules))
    , m_clock(std::move(clock))
{
    m_polls.setInterval(poll_interval_ms);
    connect(&m_polls, &QTimer::timeout, this, &DrawnMoleculeWatcher::look);
}

void DrawnMoleculeWatcher::watch()
{
    m_found_path.clear();
    // Without this stop, a second press would find the timer active in the shot below and skip its
    // early look.
    m_polls.stop();
    // The page takes a moment to open; the once-a-second polls count from the first look.
    QTimer::singleShot(first_poll_ms, this, [this] {
        if (m_polls.isActive())
            return; // a later press already looked
        look();
        m_polls.start();
    });
}

void DrawnMoleculeWatcher::look()
{
    const NewestMolecule newest = find_newest_molecule(m_molecules);
    if (!newest.error.isEmpty()) {
        emit message(Tr::tr("ERROR: 监控文件失败: ") + newest.error + u'\n');
        return;
    }
    if (newest.path.isEmpty() || !is_fresh(newest.created, m_clock()))
        return;
    // Both must match: a file created again under the same name counts as a new molecule.
    if (newest.path == m_found_path && newest.created == m_found_created)
        return;
    m_found_path = newest.path;
    m_found_created = newest.created;
    emit found(newest.path);
}
