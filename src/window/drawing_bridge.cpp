#include "window/drawing_bridge.h"

#include "drawing/drawing_server.h"
#include "drawing/failure.h"

#include <QDesktopServices>
#include <QUrl>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

std::optional<QString> DesktopDrawingBridge::start_server(const ProgramFolders &folders)
{
    std::shared_ptr<DrawingServer> server;
    try {
        server = bound_server(folders);
    } catch (const Failure &failure) {
        return failure.description();
    }
    // Detached: closing the window ends the program without waiting for the server.
    std::thread([server] { serve_until_failure(*server); }).detach();
    return std::nullopt;
}

void DesktopDrawingBridge::open_page()
{
    QDesktopServices::openUrl(QUrl(u"http://localhost:%1/"_s.arg(drawing_port)));
}
