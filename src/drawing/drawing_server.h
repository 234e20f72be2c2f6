#pragma once

#include "drawing/program_folders.h"

#include <QString>
#include <memory>

// The port of the drawing page; the window sends the browser there.
constexpr int drawing_port = 5000;

// The drawing server's settings, fixed at its initialisation.
struct DrawingSettings
{
    QString base_path; // the folder that holds the executable, absolute
    QString work_dir; // the `molecules` folder: the exports, watched by the window
    QString base_dir; // the resource folder, holding templates/ and static/
};

// Computes the settings for the program in `folders` and creates `work_dir` with its parents, by
// the rules of molecules_folder() and resource_folder(). Throws Failure.
DrawingSettings drawing_settings(const ProgramFolders &folders);

// The HTTP server of the drawing page on the loopback interface: the page at "/", exports at
// "/export_smiles", the resource folder's static/ at /static/. Every request is logged first.
class DrawingServer
{
public:
    explicit DrawingServer(const DrawingSettings &settings);
    ~DrawingServer();
    DrawingServer(const DrawingServer &) = delete;
    DrawingServer &operator=(const DrawingServer &) = delete;

    // Binds 127.0.0.1 on `port`, or on a free port the system picks for 0, and returns the port.
    // The port is never shared with another listener. Throws Failure.
    int bind(int port);
    // Serves on the bound port, a thread per connection, until stop(); false when it failed.
    bool serve();
    // Ends serve() from another thread.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// Initialises the drawing server for the program in `folders` and serves on 127.0.0.1:5000 until
// it fails; returns only then, after logging why. The first call starts the process's logging.
void run_server(const ProgramFolders &folders);
