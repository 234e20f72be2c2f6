#pragma once

#include "drawing/program_folders.h"
#include "drawing/request_head.h"
#include "drawing/smiles_export.h"

#include <QString>
#include <chrono>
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

// What one client may take of the server. A browser stays far inside every bound; a client that
// sends slowly, sends too much or keeps obabel busy loses its request and no one else's.
struct ServerLimits
{
    // A request's head and body must arrive within this, and its answer be taken within it.
    std::chrono::milliseconds request_time{10'000};
    HeadLimits head; // header fields and bytes of one request; 431 past them
    int max_connections = 64; // served at once; more are answered 503
    std::chrono::milliseconds obabel_time = obabel_time_limit; // for one export
};

// The HTTP server of the drawing page on both loopback addresses: the page at "/", exports at
// "/export_smiles", the resource folder's static/ at /static/. Every request is logged first.
class DrawingServer
{
public:
    explicit DrawingServer(const DrawingSettings &settings, const ServerLimits &limits = {});
    ~DrawingServer();
    DrawingServer(const DrawingServer &) = delete;
    DrawingServer &operator=(const DrawingServer &) = delete;

    // Binds 127.0.0.1 and [::1] on `port`, or on a port free on both for 0, and returns the port.
    // The browser is sent to "localhost", which may name either address, so no other program
    // may serve one of them in this server's place: the port is never shared with another
    // listener, and a failure names the address that is taken. Without an IPv6 loopback on the
    // system, 127.0.0.1 alone is bound. Throws Failure.
    int bind(int port);
    // Serves on the bound addresses, a thread per connection, until stop(); false when it failed.
    bool serve();
    // Ends serve() from another thread, also before it has begun.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The drawing server for the program in `folders`, bound to 127.0.0.1:5000 and [::1]:5000.
// Throws Failure.
std::unique_ptr<DrawingServer> bound_server(const ProgramFolders &folders);

// Serves until the server fails; returns only then, after logging why.
void serve_until_failure(DrawingServer &server);
