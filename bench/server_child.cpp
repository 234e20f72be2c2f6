// The drawing server for the server benchmark, in a process of its own so that the memory it
// reports is the server's alone: the real server on a free loopback port, for a temporary program
// folder with a small page. Prints "port N" first; answers each line "peak" on its standard input
// with "peak BYTES", its largest resident memory so far; ends when its standard input closes.
#include "drawing/drawing_log.h"
#include "drawing/drawing_server.h"
#include "peak_memory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(u"templates"_s);
    QFile page(folder.filePath(u"templates/chemdoodle.html"_s));
    if (!page.open(QIODevice::WriteOnly))
        return 1;
    page.write("<!DOCTYPE html><title>绘制分子</title><p>画板</p>\n");
    page.close();
    // The records go to a file: thousands of them on a terminal would be timed too.
    std::FILE *log = std::fopen(QFile::encodeName(folder.filePath(u"server.log"_s)), "w");
    start_drawing_log(log ? log : stderr);

    DrawingServer server(drawing_settings({folder.path(), {}}));
    std::printf("port %d\n", server.bind(0));
    std::fflush(stdout);
    std::thread commands([&server] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line == "peak") {
                std::printf("peak %.0f\n", peak_memory_bytes().value_or(0));
                std::fflush(stdout);
            }
        }
        server.stop();
    });
    const bool served = server.serve();
    commands.join();
    return served ? 0 : 1;
}
