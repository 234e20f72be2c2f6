#include "drawing/drawing_log.h"
#include "drawing/drawing_server.h"
#include "drawing/failure.h"
#include "tools/tr.h"
#include "window/language.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

using namespace Qt::StringLiterals;

// The drawing server as a program of its own: 127.0.0.1 and [::1], port 5000, and the same
// resource folder and `molecules` folder as the window started from the same place.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    name_application();
    QCoreApplication::setApplicationVersion(QStringLiteral(VELQUIN_VERSION));
    // The same language as the window's: its menu's choice, or the system's.
    const LanguageTranslators translators(chosen_language());
    QCommandLineParser parser;
    parser.setApplicationDescription(Tr::tr(
        "Velquin 的绘图服务：在 http://localhost:5000/ 提供绘图页面，导出的分子存为 XYZ 文件"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);

    start_drawing_log();
    std::unique_ptr<DrawingServer> server;
    try {
        server = bound_server(running_program_folders());
    } catch (const std::exception &failure) {
        // A user who starts the server needs the reason, not where in the sources it arose.
        std::fprintf(stderr, "velquin-drawing-server: %s\n", failure.what());
        return 1;
    }
    serve_until_failure(*server);
    return 1;
}
