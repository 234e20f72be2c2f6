#include "drawing/drawing_log.h"
#include "window/drawing_bridge.h"
#include "window/input_chooser.h"
#include "window/qt_dialogs.h"
#include "window/velquin.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    name_application();
    QApplication::setApplicationVersion(QStringLiteral(VELQUIN_VERSION));
    // Ties the window to the desktop entry, for its icon in task bars under Wayland.
    QGuiApplication::setDesktopFileName(u"org.velquin.Velquin"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"xtb 计算的图形界面"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(u"file"_s, u"要选择的分子结构文件"_s, u"[file]"_s);
    parser.process(application);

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
    velquin.input().take_arguments(parser.positionalArguments());
    return application.exec();
}
