#include "tools/timed_run.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <algorithm>

namespace {

// How often the time limit is looked at while the program is quiet.
constexpr int wait_slice_ms = 100;

void keep(TimedRun &run, const QByteArray &bytes, qsizetype max_error_bytes)
{
    const qsizetype room = std::max<qsizetype>(0, max_error_bytes - run.error_output.size());
    run.error_output += bytes.first(std::min(room, bytes.size()));
    run.error_bytes_dropped += bytes.size() - std::min(room, bytes.size());
}

} // namespace

TimedRun run_with_time_limit(const QString &program, const QStringList &arguments,
    std::chrono::milliseconds time_limit, qsizetype max_error_bytes)
{
    TimedRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.setReadChannel(QProcess::StandardError);
    const QDeadlineTimer deadline(time_limit);
    process.start(program, arguments);
    if (!process.waitForStarted(-1)) {
        run.start_error = process.errorString();
        return run;
    }
    process.closeWriteChannel();
    // The error output is read as it comes, so a flood of it is dropped rather than held.
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            process.kill();
            process.waitForFinished(-1);
            run.timed_out = true;
            break;
        }
        const int slice = int(std::min<qint64>(deadline.remainingTime(), wait_slice_ms));
        if (!process.waitForReadyRead(slice) && process.state() != QProcess::NotRunning)
            process.waitForFinished(slice); // its error output has ended, the program not yet
        keep(run, process.readAllStandardError(), max_error_bytes);
    }
    keep(run, process.readAllStandardError(), max_error_bytes);
    run.crashed = !run.timed_out && process.exitStatus() == QProcess::CrashExit;
    run.exit_code = process.exitCode();
    return run;
}
