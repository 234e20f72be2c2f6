#include "drawing/drawing_log.h"
#include "drawing/drawing_server.h"

#include <QCoreApplication>

// The drawing server as a program of its own: 127.0.0.1 and [::1], port 5000, and the same
// resource folder and `molecules` folder as the window started from the same place.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    name_application();
    start_drawing_log();
    run_server(running_program_folders());
    return 1;
}
