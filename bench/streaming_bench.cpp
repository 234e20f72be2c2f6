#include "streaming_bench.h"

#include "bare_read.h"
#include "bench_window.h"
#include "fake_lines.h"
#include "median.h"
#include "peak_memory.h"
#include "support/fake_program.h"

#include <QFileInfo>
#include <QTextBlock>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int bare_runs_per_round = 3;

// How many of the fake lines the pane shows, each whole and in its place after the command
// echo, counted in the pane's plain text.
int fake_lines_in_pane(QPlainTextEdit *pane)
{
    const QStringList lines = pane->toPlainText().split(u'\n');
    int found = 0;
    while (found + 1 < lines.size() && found < fake_line_count
        && lines[found + 1] == QString::fromStdString(fake_line(found, "A")))
        ++found;
    // The line after the last one is the empty line before the completion text.
    return found + 1 < lines.size() && lines[found + 1].isEmpty() ? found : 0;
}

} // namespace

std::optional<StreamingResult> bench_streaming(
    const QString &fake_xtb, const QString &xyz_file, int rounds)
{
    FakePrograms fake;
    const QString suffix = QFileInfo(fake_xtb).suffix();
    const QString xtb_name = suffix.isEmpty() ? u"xtb"_s : u"xtb."_s + suffix;
    if (!QFile::copy(fake_xtb, fake.path() + u'/' + xtb_name))
        return std::nullopt;

    StreamingResult result;
    result.rounds = rounds;
    result.lines_in_pane = fake_line_count;
    QList<double> bare_times;
    QList<TimedRun> window_runs;
    for (int round = 0; round < rounds; ++round) {
        // Alternated, so a change in the machine's load touches both sides alike. The bare read
        // is short and so noisier: it gets more runs.
        for (int bare_round = 0; bare_round < bare_runs_per_round; ++bare_round) {
            const std::optional<double> bare = bare_read_ms({fake_xtb});
            if (!bare)
                return std::nullopt;
            bare_times << *bare;
        }

        BenchWindow window(xyz_file);
        const std::optional<TimedRun> run = window.run(/*watch_stalls=*/true);
        if (!run)
            return std::nullopt;
        window_runs << *run;
        result.longest_stall_ms = std::max(result.longest_stall_ms, run->longest_stall_ms);
        result.stalls_ms << run->longest_stall_ms;
        result.lines_in_pane
            = std::min(result.lines_in_pane, fake_lines_in_pane(window.pane_widget()));
        if (round == rounds - 1)
            result.peak_memory_bytes = peak_memory_bytes();
    }

    result.bare_ms = median(bare_times);
    result.bare_runs = static_cast<int>(bare_times.size());
    std::sort(window_runs.begin(), window_runs.end(),
        [](const TimedRun &a, const TimedRun &b) { return a.milliseconds < b.milliseconds; });
    const TimedRun &middle = window_runs.at(window_runs.size() / 2);
    result.window_ms = middle.milliseconds;
    result.pane_updates = middle.pane_updates;
    result.first_line_ms = middle.first_line_ms;
    return result;
}
