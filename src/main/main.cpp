#include "window/qt_dialogs.h"
#include "window/velquin.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget root;
    QtDialogs dialogs(&root);
    Velquin velquin(&root, dialogs, QCoreApplication::applicationDirPath());
    // A missing xtb or obabel, or no molecules folder: the boxes have been shown; end here.
    if (!velquin.ready())
        return 1;
    root.show();
    return application.exec();
}
