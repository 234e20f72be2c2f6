#include "window/drawing_launcher.h"

#include "drawing/molecule_watch.h"
#include "window/dialogs.h"
#include "window/drawing_bridge.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
constexpr int first_poll_ms = 100;
constexpr int poll_interval_ms = 1000;
} // namespace

DrawingLauncher::DrawingLauncher(DrawingBridge &bridge, Dialogs &dialogs, ProgramFolders folders,
    QString molecules, Clock clock, QWidget *parent)
    : QPushButton(u"绘制分子"_s, parent)
    , m_bridge(bridge)
    , m_dialogs(dialogs)
    , m_folders(std::move(folders))
    , m_molecules(std::move(molecules))
    , m_clock(std::move(clock))
{
    setObjectName(u"draw_button"_s);
    connect(this, &QPushButton::clicked, this, &DrawingLauncher::launch);
}

void DrawingLauncher::launch()
{
    if (!m_server_started) {
        // Another program on the port would answer the browser in the server's place.
        if (const std::optional<QString> failure = m_bridge.start_server(m_folders)) {
            emit message(u"ERROR: 绘图服务无法启动："_s + *failure + u'\n');
            m_dialogs.show_box(
                Dialogs::Box::Error, u"ERROR"_s, u"绘图服务无法启动：\n"_s + *failure);
            return;
        }
        m_server_started = true;
    }
    m_watching = true;
    QTimer::singleShot(first_poll_ms, this, &DrawingLauncher::look);
    m_bridge.open_page();
}

void DrawingLauncher::look()
{
    if (!m_watching)
        return;
    const NewestMolecule newest = find_newest_molecule(m_molecules);
    if (!newest.error.isEmpty()) {
        emit message(u"ERROR: 监控文件失败: "_s + newest.error + u'\n');
    } else if (!newest.path.isEmpty() && is_fresh(newest.created, m_clock())) {
        m_watching = false;
        emit drawn(newest.path);
        return;
    }
    QTimer::singleShot(poll_interval_ms, this, &DrawingLauncher::look);
}
