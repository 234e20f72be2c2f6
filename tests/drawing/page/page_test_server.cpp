#include "drawing/drawing_log.h"
#include "drawing/drawing_server.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <iostream>
#include <thread>

// The drawing server for the browser test: the real server on a free loopback port (the program
// itself always takes 5000, which a test run must not depend on), serving the resource folder
// given as the first argument and exporting into the folder given as the second. It prints the
// port on its first line of output and serves until its standard input closes.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: page_test_server RESOURCE_FOLDER WORK_FOLDER\n");
        return 2;
    }
    start_drawing_log();
    DrawingSettings settings;
    settings.base_dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    settings.work_dir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    settings.base_path = settings.base_dir;
    DrawingServer server(settings);
    std::printf("port %d\n", server.bind(0));
    std::fflush(stdout);
    std::thread watch_input([&server] {
        std::string ignored;
        while (std::getline(std::cin, ignored)) { }
        server.stop();
    });
    const bool served = server.serve();
    watch_input.join();
    return served ? 0 : 1;
}
