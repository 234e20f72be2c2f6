/*
 * Measures what the run history costs: the time to record a run, the time to show the list and the
 * peak memory with the list read to its end. Each measurement hands two sides to measure_pairs.
 * For the list and the memory, RecordedHistory first fills a store on disk, and HistoryWindow then
 * opens a real window on that folder. Memory is measured in child processes, because a peak
 * belongs to a whole process and would carry over from one side to the next; history_memory_child
 * is the child's part.
 */
#include "history_bench.h"

#include "history/history_store.h"
#include "history/real_runs.h"
#include "peak_memory.h"
#include "support/window_fixture.h"
#include "window/history_view.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// The run from which every record in these benchmarks is made.
const RealRun ethanol{u"opt_ethanol.out"_s, u"opt"_s, xtb_input(u"ethanol.xyz"_s),
    {RunEnd::Kind::Exited, 0, false, {}}, u"0"_s, u"ethanol_opt"_s, u"ethanol_opt/xtbopt.xyz"_s};

// Each successful call leaves one more finished run in the store.
std::optional<double> record_ms(HistoryStore &store, const RunRecord &start, const RunRecord &end)
{
    QElapsedTimer clock;
    clock.start();
    const StoreAnswer<qint64> id = store.record_start(start);
    // The two calls report differently: record_start answers with an id to check by ok(), while a
    // result of record_end that tests true means failure.
    if (!id.ok() || store.record_end(id.value, end))
        return std::nullopt;
    return clock.nsecsElapsed() / 1e6;
}

// Covers the process from start to exit. A nonzero exit code still counts as a run; only a failed
// start, a timeout or a crash gives nothing.
std::optional<double> xtb_version_ms()
{
    QProcess xtb;
    QElapsedTimer clock;
    clock.start();
    xtb.start(u"xtb"_s, {u"--version"_s});
    if (!xtb.waitForFinished() || xtb.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    xtb.readAll();
    return clock.nsecsElapsed() / 1e6;
}

// A window on the history in `data_folder`, shown as the program shows it, the output in front.
struct HistoryWindow : WindowFixture
{
    explicit HistoryWindow(const QString &data_folder)
        : WindowFixture({}, data_folder)
    {
        // qFatal ends the process. In the memory child this leaves no number on the output, which
        // the parent reports as a failure.
        if (!velquin->ready())
            qFatal("the window did not start: xtb or obabel missing from the search path");
        root.show();
        if (!QTest::qWaitForWindowExposed(&root))
            qFatal("the window was never shown");
        // Events left over from the start are handled here, so that they don't fall into the time
        // show_history takes.
        QCoreApplication::processEvents();
    }

    // Brings the tab "历史" to front and paints it; gives the milliseconds that took.
    double show_history()
    {
        QElapsedTimer clock;
        clock.start();
        widget<QTabWidget>("result_tabs")->setCurrentWidget(widget<HistoryView>("history_view"));
        // repaint paints at once, where update would only queue the painting.
        widget<QTableView>("history_table")->viewport()->repaint();
        QCoreApplication::processEvents();
        return clock.nsecsElapsed() / 1e6;
    }
};

} // namespace

std::optional<PairedRatio> bench_history_record(int earlier, int pairs, QString &failure)
{
    QTemporaryDir folder;
    HistoryStore store(folder.filePath(u"history.sqlite"_s));
    const RunRecord start = started_record(ethanol, QDateTime::currentDateTime());
    const RunRecord end = ended_record(ethanol, start, start.started.addSecs(1));
    for (int i = 0; i < earlier; ++i) {
        if (!record_ms(store, start, end)) {
            failure = u"the store did not take the earlier runs"_s;
            return std::nullopt;
        }
    }
    // Every timed call adds a run, so the store grows a little beyond `earlier` as the pairs go
    // on.
    const auto with = [&] { return record_ms(store, start, end); };
    // The first start of xtb pays for loading it from disc.
    if (!xtb_version_ms()) {
        failure = u"xtb --version did not run"_s;
        return std::nullopt;
    }
    const std::optional<PairedRatio> ratio = measure_pairs(pairs, with, xtb_version_ms);
    if (!ratio)
        failure = u"a run was not recorded, or xtb --version did not run"_s;
    return ratio;
}

RecordedHistory::RecordedHistory(int runs)
{
    HistoryStore store(QDir(m_folder.path()).filePath(u"history.sqlite"_s));
    const QDateTime first = QDateTime::currentDateTime().addDays(-30);
    // One record, already ended, is reused for all the runs; only its input file and times change,
    // and record_end is not called.
    RunRecord run = ended_record(ethanol, started_record(ethanol, first), first.addSecs(1));
    for (int i = 0; i < runs; ++i) {
        // Run 7 becomes conformer-00007.xyz, started 420 seconds after the first. At one run a
        // minute, 30 days hold about 43200 runs before the times reach the present.
        run.request.input_file = u"/data/conformers/conformer-%1.xyz"_s.arg(i, 5, 10, QChar(u'0'));
        run.started = first.addSecs(60 * i);
        run.ended = run.started.addSecs(1);
        if (!store.record_start(run).ok())
            return;
    }
    m_ready = true;
}

std::optional<PairedRatio> bench_history_open(
    const RecordedHistory &many, const RecordedHistory &few, int pairs)
{
    // The side keeps a reference, so both histories must outlive the measurement. Building the
    // window is not timed, as show_history starts its own clock.
    const auto side = [](const RecordedHistory &history) -> TimedSide {
        return [&history]() -> std::optional<double> {
            HistoryWindow window(history.data_folder());
            return window.show_history();
        };
    };
    return measure_pairs(pairs, side(many), side(few));
}

std::optional<PairedRatio> bench_history_memory(const QString &program, const RecordedHistory &many,
    const RecordedHistory &few, int pairs, QString &failure)
{
    const auto side = [&](const RecordedHistory &history) -> TimedSide {
        return [&]() -> std::optional<double> {
            QProcess child;
            child.start(program, {u"history-memory-child"_s, history.data_folder()});
            bool read = false;
            // A child that takes over two minutes, or prints anything but one number, leaves
            // `read` false.
            const double bytes = child.waitForFinished(120000)
                ? child.readAllStandardOutput().trimmed().toDouble(&read)
                : 0;
            if (!read || child.exitCode() != 0) {
                failure = u"the window with the history did not start"_s;
                return std::nullopt;
            }
            // The side's number is in megabytes here, not milliseconds: a peak of 150000000 bytes
            // gives 150.
            return bytes / 1e6;
        };
    };
    return measure_pairs(pairs, side(many), side(few));
}

bool history_memory_child(const QString &data_folder)
{
    HistoryWindow window(data_folder);
    window.show_history();
    // Every run listed: the list scrolled to its end until nothing more is read.
    auto *table = window.widget<QTableView>("history_table");
    do {
        // Reaching the end makes the view ask its model for more rows, which moves the maximum, so
        // it is read anew in each round.
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    } while (table->model()->canFetchMore({}));
    const std::optional<double> peak = peak_memory_bytes();
    if (!peak)
        return false;
    // Written as plain digits without an exponent. Nothing else may go to standard output, since
    // the parent parses all of it as the number.
    QTextStream(stdout) << QString::number(*peak, 'f', 0) << '\n';
    return true;
}
