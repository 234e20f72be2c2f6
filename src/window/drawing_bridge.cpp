#include "window/drawing_bridge.h"

#include "drawing/drawing_server.h"

#include <QDesktopServices>
#include <QUrl>
#include <thread>

using namespace Qt::StringLiterals;

void DesktopDrawingBridge::start_server(const ProgramFolders &folders)
{
    // Detached: closing the window ends the program without waiting for the server.
    std::thread([folders] { run_server(folders); }).detach();
}

void DesktopDrawingBridge::open_page()
{
    QDesktopServices::openUrl(QUrl(u"http://localhost:%1/"_s.arg(drawing_port)));
}
