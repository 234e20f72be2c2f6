#pragma once

#include "support/window_fixture.h"

#include <optional>

// One press of the run button, followed to the end of the run.
struct TimedRun
{
    double milliseconds = 0; // from the press until the run has ended and reported
    double longest_stall_ms = 0; // of the event loop, meanwhile, when watched
    int pane_updates = 0; // times the pane grew after the command echo, the final report included
    double first_line_ms = -1; // when the pane first grew after the command echo
};

// The real main window, shown offscreen as the program shows it, with a copy of one XYZ file
// selected in a folder of its own (xtb writes its files beside its input).
struct BenchWindow : WindowFixture
{
    explicit BenchWindow(const QString &xyz_file);

    // Empty when the press started no run (the window refused it). The stall watch wakes the
    // event loop every millisecond, so it runs only when asked for.
    std::optional<TimedRun> run(bool watch_stalls = false);

    QPlainTextEdit *pane_widget() { return widget<QPlainTextEdit>("output_text"); }

    QString input;
};
