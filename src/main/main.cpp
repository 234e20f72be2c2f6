#include "drawing/drawing_log.h"
#include "tools/tr.h"
#include "window/drawing_bridge.h"
#include "window/input_chooser.h"
#include "window/language.h"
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

struct Arguments
{
    QStringList files; // named on the command line
    QString no_display; // what to say when there is no display, in the chosen language
};

// --help and --version print and end the program here.
Arguments read_arguments(int argc, char *argv[])
{
    // An application without a display: --help and --version answer without one.
    QCoreApplication application(argc, argv);
    name_program();
    const LanguageTranslators translators(chosen_language());
    QCommandLineParser parser;
    parser.setApplicationDescription(Tr::tr("xtb 计算的图形界面"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(u"file"_s, Tr::tr("要选择的分子结构文件"), u"[file]"_s);
    parser.process(application);
    return {parser.positionalArguments(),
        Tr::tr("Velquin 需要图形界面：没有可用的显示（DISPLAY 和 WAYLAND_DISPLAY 均未设置）。\n")};
}

} // namespace

int main(int argc, char *argv[])
{
    const Arguments arguments = read_arguments(argc, argv);
    if (!has_display()) {
        std::fputs(arguments.no_display.toUtf8().constData(), stderr);
        return 1;
    }
    QApplication application(argc, argv);
    name_program();
    // Before any window: each text is translated when it is made.
    const Language language = chosen_language();
    const LanguageTranslators translators(language);
    // Ties the window to the desktop entry, for its icon in task bars under Wayland.
    QGuiApplication::setDesktopFileName(u"org.velquin.Velquin"_s);

    // The drawing server, started from the window, logs its records to the error output.
    start_drawing_log();
    QWidget root;
    QtDialogs dialogs(&root);
    DesktopDrawingBridge bridge(language);
    Velquin velquin(&root, dialogs, bridge, running_program_folders());
    // A missing xtb or obabel, or no molecules folder: the boxes have been shown; end here.
    if (!velquin.ready())
        return 1;
    root.show();
    velquin.input().take_arguments(arguments.files);
    return application.exec();
}
