#include "drawing/drawing_log.h"
#include "window/drawing_bridge.h"
#include "window/input_chooser.h"
#include "window/qt_dialogs.h"
#include "window/velquin.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QWidget>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Without a display Qt cannot make the window's application and aborts, advising to reinstall.
bool has_display()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

void name_program()
{
    name_application();
    QCoreApplication::setApplicationVersion(QStringLiteral(VELQUIN_VERSION));
}

// The files named on the command line; --help and --version print and end the program here.
QStringList read_arguments(int argc, char *argv[])
{
    // An application without a display: --help and --version answer without one.
    QCoreApplication application(argc, argv);
    name_program();
    QCommandLineParser parser;
    parser.setApplicationDescription(u"xtb 计算的图形界面"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(u"file"_s, u"要选择的分子结构文件"_s, u"[file]"_s);
    parser.process(application);
    return parser.positionalArguments();
}

} // namespace

int main(int argc, char *argv[])
{
    const QStringList files = read_arguments(argc, argv);
    if (!has_display()) {
        std::fputs(
            "Velquin 需要图形界面：没有可用的显示（DISPLAY 和 WAYLAND_DISPLAY 均未设置）。\n",
            stderr);
        return 1;
    }
    QApplication application(argc, argv);
    name_program();
    // Ties the window to the desktop entry, for its icon in task bars under Wayland.
    QGuiApplication::setDesktopFileName(u"org.velquin.Velquin"_s);

    // The drawing server, started from the window, logs its records to the error output.
    start_drawing_log();
    QWidget root;
    QtDialogs dialogs(&root);
    DesktopDrawingBridge bridge;
    Velquin velquin(&root, dialogs, bridge, running_program_folders());
    // A missing xtb or obabel, or no molecules folder: the boxes have been shown; end here.
    if (!velquin.ready())
        return 1;
    root.show();
    velquin.input().take_arguments(files);
    return application.exec();
}
