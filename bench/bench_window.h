#pragma once

#include "support/fake_program.h"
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

struct RunOptions
{
    // The stall watch wakes the event loop every millisecond, so it runs only when asked for.
    bool watch_stalls = false;
    // False: xtb's lines reach the pane as always, but the output reader never sees them, and so
    // neither do the chart, the summary and the progress that it feeds.
    bool reader_attached = true;
    // The "结果" tab in front, as a user watching the chart has it; else the output, as at start.
    bool results_in_front = false;
};

// The real main window, shown offscreen as the program shows it, with a copy of one XYZ file
// selected in a folder of its own (xtb writes its files beside its input).
struct BenchWindow : WindowFixture
{
    explicit BenchWindow(const QString &xyz_file);

    // Empty when the press started no run (the window refused it).
    std::optional<TimedRun> run(const RunOptions &options = {});

    QPlainTextEdit *pane_widget() { return widget<QPlainTextEdit>("output_text"); }

    QString input;
};

// A program put first on the search path under the name `xtb` for as long as this lives.
class FakeXtb
{
public:
    explicit FakeXtb(const QString &program);

    bool installed() const { return m_installed; }

private:
    FakePrograms m_programs;
    bool m_installed = false;
};
