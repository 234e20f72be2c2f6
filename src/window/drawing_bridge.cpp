/*
 * Binds the drawing server in the caller's thread, where a failure can still be returned as text,
 * and only then lets a background thread serve. Opening the page is a separate call, with the
 * language carried in the address.
 */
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
    // Shared, because the thread's copy must keep the server alive after this function has
    // returned.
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

QString drawing_page_address(Language language)
{
    const QString address = u"http://localhost:%1/"_s.arg(drawing_port);
    // Chinese is the page's own language.
    return language == Language::English ? address + u"?lang=en"_s : address;
}

void DesktopDrawingBridge::open_page()
{
    QDesktopServices::openUrl(QUrl(drawing_page_address(m_language)));
}
