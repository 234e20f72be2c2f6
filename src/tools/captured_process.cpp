#include "tools/captured_process.h"

#include <QProcess>
#include <QTimer>
#include <memory>
#include <optional>

namespace {

void start_captured(QObject *owner, const QString &program, const QStringList &arguments,
    const QByteArray &input, const QString &working_folder,
    const std::optional<QProcessEnvironment> &environment,
    std::function<void(const CapturedRun &)> done)
{
    auto *process = new QProcess(owner);
    // Shared by both ends below, so that only the first of them reports.
    auto report = std::make_shared<std::function<void(const CapturedRun &)>>(std::move(done));
    const auto finish = [process, report](const CapturedRun &run) {
        if (!*report)
            return;
        const auto call = std::exchange(*report, {});
        process->deleteLater();
        call(run);
    };
    QObject::connect(process, &QProcess::errorOccurred, process,
        [process, finish](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            CapturedRun run;
            run.start_error = process->errorString();
            // Deferred: the caller never hears back inside its own call.
            QTimer::singleShot(0, process, [finish, run] { finish(run); });
        });
    QObject::connect(process, &QProcess::finished, process,
        [process, finish](int exit_code, QProcess::ExitStatus status) {
            CapturedRun run;
            run.exit_code = exit_code;
            run.crashed = status == QProcess::CrashExit;
            run.standard_output = process->readAllStandardOutput();
            run.error_output = process->readAllStandardError();
            finish(run);
        });
    // QProcess's destructor still reports the end of a program it kills, and the callbacks name
    // the owner, whose members are gone by the time its children are deleted (a window closed
    // during a cluster job). So the program ends in silence as soon as the owner starts to go.
    QObject::connect(owner, &QObject::destroyed, process, [process, report] {
        *report = {};
        process->disconnect();
        process->kill();
        process->waitForFinished();
    });
    if (!working_folder.isEmpty())
        process->setWorkingDirectory(working_folder);
    if (environment)
        process->setProcessEnvironment(*environment);
    process->start(program, arguments);
    if (!input.isEmpty())
        process->write(input);
    process->closeWriteChannel();
}

} // namespace

void run_captured(QObject *owner, const QString &program, const QStringList &arguments,
    const QByteArray &input, const QString &working_folder,
    std::function<void(const CapturedRun &)> done)
{
    start_captured(owner, program, arguments, input, working_folder, {}, std::move(done));
}

void run_captured(QObject *owner, const QString &program, const QStringList &arguments,
    const QByteArray &input, const QString &working_folder, const QProcessEnvironment &environment,
    std::function<void(const CapturedRun &)> done)
{
    start_captured(owner, program, arguments, input, working_folder, environment, std::move(done));
}
