#include "bench_window.h"

#include "calc/run_control.h"
#include "stall_watch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

BenchWindow::BenchWindow(const QString &xyz_file)
{
    if (!velquin->ready())
        qFatal("the window did not start: xtb or obabel missing from the search path");
    QDir(folder.path()).mkdir(u"run"_s);
    input = folder.filePath(u"run/"_s + QFileInfo(xyz_file).fileName());
    QFile::copy(xyz_file, input);
    dialogs.file_answers << input;
    velquin->open_file_dialog();
    root.show();
    // The first paint of a new window (fonts, layout) belongs to its start, not to a run.
    if (!QTest::qWaitForWindowExposed(&root))
        qFatal("the window was never shown");
    QCoreApplication::processEvents();
}

std::optional<TimedRun> BenchWindow::run(bool watch_stalls)
{
    TimedRun timed;
    QPlainTextEdit *pane = pane_widget();
    QEventLoop loop;
    QElapsedTimer clock;
    StallWatch stalls;

    if (watch_stalls)
        stalls.start();
    clock.start();
    widget<QPushButton>("run_button")->click();
    const RunControl &runs = velquin->run_control();
    if (runs.state() != RunState::Running)
        return std::nullopt;
    // From here on the pane holds the command echo; whatever it gains is the run's output.
    QObject::connect(pane, &QPlainTextEdit::blockCountChanged, &loop, [&] {
        if (timed.pane_updates++ == 0)
            timed.first_line_ms = clock.nsecsElapsed() / 1e6;
    });
    // Connected after the window's own handler, so this runs once the window has reported.
    QObject::connect(&runs, &RunControl::xtb_ended, &loop, [&] {
        timed.milliseconds = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    loop.exec();
    if (watch_stalls)
        timed.longest_stall_ms = stalls.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return timed;
}
