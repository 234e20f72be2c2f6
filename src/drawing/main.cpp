#include "drawing/drawing_server.h"

#include <QCoreApplication>

// The drawing server as a program of its own: 127.0.0.1 and [::1], port 5000, the resource folder
// and the `molecules` folder beside this executable.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    run_server(QCoreApplication::applicationDirPath());
    return 1;
}
