/*
 * A click starts the server through the bridge, then opens the page and announces it; once a start
 * has succeeded, later clicks go straight to the page. A failed start is reported as a message and
 * in a box, and no page is opened.
 */
#include "window/drawing_launcher.h"

#include "tools/tr.h"
#include "window/dialogs.h"
#include "window/drawing_bridge.h"

using namespace Qt::StringLiterals;

DrawingLauncher::DrawingLauncher(
    DrawingBridge &bridge, Dialogs &dialogs, ProgramFolders folders, QWidget *parent)
    : QPushButton(Tr::tr("绘制分子"), parent)
    , m_bridge(bridge)
    , m_dialogs(dialogs)
    , m_folders(std::move(folders))
{
    setObjectName(u"draw_button"_s);
    connect(this, &QPushButton::clicked, this, &DrawingLauncher::launch);
}

void DrawingLauncher::launch()
{
    if (!m_server_started) {
        // Another program on the port would answer the browser in the server's place.
        if (const std::optional<QString> failure = m_bridge.start_server(m_folders)) {
            emit message(Tr::tr("ERROR: 绘图服务无法启动：") + *failure + u'\n');
            m_dialogs.show_box(
                Dialogs::Box::Error, u"ERROR"_s, Tr::tr("绘图服务无法启动：\n") + *failure);
            return;
        }
        // Set only after a success, so the next click after a failure tries again.
        m_server_started = true;
    }
    m_bridge.open_page();
    emit page_opened();
}
