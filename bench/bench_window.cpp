#include "bench_window.h"

#include "calc/run_control.h"
#include "calc/xtb_run.h"
#include "stall_watch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The run control feeds its output reader as it passes each of xtb's reads on to the window.
// Here the reads are passed on alone: the window's own handler shows them in the pane as ever.
void detach_reader(const CalculationSession &session)
{
    auto &control = *session.findChild<RunControl *>();
    auto *run = control.findChild<XtbRun *>();
    if (!run)
        qFatal("no xtb run to detach the reader from");
    QObject::disconnect(run, &XtbRun::lines, &control, nullptr);
    QObject::connect(run, &XtbRun::lines, &control,
        [&control](const QString &text) { emit control.lines(text); });
}

} // namespace

BenchWindow::BenchWindow(const QString &xyz_file)
{
    if (!velquin->ready())
        qFatal("the window did not start: xtb or obabel missing from the search path");
    QDir(folder.path()).mkdir(u"run"_s);
    input = folder.filePath(u"run/"_s + QFileInfo(xyz_file).fileName());
    QFile::copy(xyz_file, input);
    dialogs.file_answers << input;
    velquin->input().open_dialog();
    root.show();
    // The first paint of a new window (fonts, layout) belongs to its start, not to a run.
    if (!QTest::qWaitForWindowExposed(&root))
        qFatal("the window was never shown");
    QCoreApplication::processEvents();
}

std::optional<TimedRun> BenchWindow::run(const RunOptions &options)
{
    if (options.results_in_front) {
        widget<QTabWidget>("result_tabs")->setCurrentWidget(widget<QWidget>("results"));
        QCoreApplication::processEvents();
    }
    TimedRun timed;
    QPlainTextEdit *pane = pane_widget();
    QEventLoop loop;
    QElapsedTimer clock;
    StallWatch stalls;

    if (options.watch_stalls)
        stalls.start();
    clock.start();
    widget<QPushButton>("run_button")->click();
    const CalculationSession &runs = velquin->session();
    if (runs.state() != RunState::Running)
        return std::nullopt;
    if (!options.reader_attached)
        detach_reader(runs);
    // From here on the pane holds the command echo; whatever it gains is the run's output.
    QObject::connect(pane, &QPlainTextEdit::blockCountChanged, &loop, [&] {
        if (timed.pane_updates++ == 0)
            timed.first_line_ms = clock.nsecsElapsed() / 1e6;
    });
    // Connected after the window's own handlers, so this runs once the window has reported.
    QObject::connect(&runs, &CalculationSession::finished, &loop, [&] {
        timed.milliseconds = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    loop.exec();
    if (options.watch_stalls)
        timed.longest_stall_ms = stalls.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return timed;
}

FakeXtb::FakeXtb(const QString &program)
{
    const QString suffix = QFileInfo(program).suffix();
    const QString name = suffix.isEmpty() ? u"xtb"_s : u"xtb."_s + suffix;
    m_installed = QFile::copy(program, m_programs.path() + u'/' + name);
}
