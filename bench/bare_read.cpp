/*
 * Runs one child process under a local event loop: one handler drops its output as it arrives,
 * others end the loop, and the clock read after the loop gives the result.
 */
#include "bare_read.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>

std::optional<double> bare_read_ms(const QStringList &command, const QString &folder)
{
    QProcess process;
    // One handler can then drain standard error as well.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder);
    QEventLoop loop;
    bool started = true;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop,
        [&process] { process.skip(process.bytesAvailable()); });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // finished() is not emitted for a program that failed to start.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            started = false;
            loop.quit();
        }
    });
    QElapsedTimer clock;
    clock.start();
    // The list must not be empty: its first item is the program, the rest its arguments.
    process.start(command.constFirst(), command.mid(1));
    loop.exec();
    const double elapsed = clock.nsecsElapsed() / 1e6;
    if (!started || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return elapsed;
}
