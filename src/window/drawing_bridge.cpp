#include "window/drawing_bridge.h"

#include "drawing/drawing_server.h"

#include <QDesktopServices>
#include <QUrl>
#include <thread>

using namespace Qt::StringLiterals;

void DesktopDrawingBridge::start_server(const QString &executable_dir)
{
    // Detached: closing the window ends the program without waiting for the server.
    std::thread([executable_dir] { run_server(executable_dir); }).detach();
}

void DesktopDrawingBridge::open_page()
{
    QDesktopServices::openUrl(QUrl(u"http://localhost:%1/"_s.arg(drawing_port)));
}
