#include "tools/captured_process.h"

#include <QTimer>

CapturedProcess::CapturedProcess(QObject *parent)
    : QObject(parent)
{
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        CapturedRun run;
        run.start_error = m_process.errorString();
        // Deferred, so that `finished` never fires inside start().
        QTimer::singleShot(0, this, [this, run] { finish(run); });
    });
    connect(
        &m_process, &QProcess::finished, this, [this](int exit_code, QProcess::ExitStatus status) {
            CapturedRun run;
            run.exit_code = exit_code;
            run.crashed = status == QProcess::CrashExit;
            run.standard_output = m_process.readAllStandardOutput();
            run.error_output = m_process.readAllStandardError();
            finish(run);
        });
}

CapturedProcess::~CapturedProcess()
{
    // Whoever drops a program that is still running no longer wants its result.
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void CapturedProcess::start(const QString &program, const QStringList &arguments)
{
    m_process.start(program, arguments);
    m_process.closeWriteChannel();
}

void CapturedProcess::finish(const CapturedRun &run)
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished(run);
}
