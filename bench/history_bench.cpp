#include "history_bench.h"

#include "history/history_store.h"
#include "history/real_runs.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const RealRun ethanol{u"opt_ethanol.out"_s, u"opt"_s, xtb_input(u"ethanol.xyz"_s),
    {RunEnd::Kind::Exited, 0, false, {}}, u"0"_s, u"ethanol_opt"_s, u"ethanol_opt/xtbopt.xyz"_s};

std::optional<double> record_ms(HistoryStore &store, const RunRecord &start, const RunRecord &end)
{
    QElapsedTimer clock;
    clock.start();
    const StoreAnswer<qint64> id = store.record_start(start);
    if (!id.ok() || store.record_end(id.value, end))
        return std::nullopt;
    return clock.nsecsElapsed() / 1e6;
}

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
