#include "window/drawing_bridge.h"
#include "window/qt_dialogs.h"
#include "window/velquin.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget root;
    QtDialogs dialogs(&root);
    DesktopDrawingBridge bridge;
    Velquin velquin(&root, dialogs, bridge, QCoreApplication::applicationDirPath());
    // A missing xtb or obabel, or no molecules folder: the boxes have been shown; end here.
    if (!velquin.ready())
        return 1;
    root.show();
    return application.exec();
}
