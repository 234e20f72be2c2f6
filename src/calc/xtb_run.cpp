#include "calc/xtb_run.h"

#include <QFileInfo>
#include <QTimer>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

namespace {
// xtb normally ends within a fraction of a second of the termination request, but not always.
constexpr int stop_grace_ms = 3000;
#ifdef Q_OS_LINUX
// The pipe's size bounds what one read can return. Linux's 64 KiB default makes a flood of
// output reach the pane in a few hundred small pieces, each inserted and painted apart. At
// 256 KiB a read carries some 3,500 lines, which the pane inserts in about 10 ms: far fewer
// repaints, and still short pauses of the window.
constexpr int pipe_bytes = 256 * 1024;
#endif

// Runs in the child between fork and exec, so only async-signal-safe calls. A refusal of either
// leaves the system's default.
[[maybe_unused]] void prepare_child()
{
#ifdef Q_OS_UNIX
    // xtb keeps large arrays on the stack; with a desktop's usual 8 MiB it dies of SIGSEGV on
    // molecules of a few hundred atoms. Windows and macOS set a program's stack when it is linked.
    rlimit stack{};
    if (::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != stack.rlim_max) {
        stack.rlim_cur = stack.rlim_max;
        ::setrlimit(RLIMIT_STACK, &stack);
    }
#endif
#ifdef Q_OS_LINUX
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, pipe_bytes);
#endif
}

} // namespace

XtbRun::XtbRun(
    QStringList command, QString xyz_file, const QProcessEnvironment &environment, QObject *parent)
    : CalculationRun(parent)
    , m_command(std::move(command))
    , m_xyz_file(std::move(xyz_file))
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setInputChannelMode(QProcess::ForwardedInputChannel);
    m_process.setProcessEnvironment(environment);
#ifdef Q_OS_UNIX
    m_process.setChildProcessModifier(&prepare_child);
#endif
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &XtbRun::read_output);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Deferred, so that `ended` never fires inside start().
        if (error == QProcess::FailedToStart)
            QTimer::singleShot(0, this, [this, why = m_process.errorString()] { fail(why); });
    });
    connect(
        &m_process, &QProcess::finished, this, [this](int exit_code, QProcess::ExitStatus status) {
            read_output();
            const QString tail = m_decoder.finish();
            if (!tail.isEmpty())
                emit lines(tail);
            if (m_ended)
                return;
            m_ended = true;
            const int code = status == QProcess::CrashExit ? -exit_code : exit_code;
            emit ended({RunEnd::Kind::Exited, code, m_stop_requested, {}, {}});
        });
}

XtbRun::~XtbRun()
{
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void XtbRun::start()
{
    // The input's folder becomes the program's current folder, where the file dialog opens
    // next; xtb is started in it by name, so it never depends on that shared state.
    std::error_code error;
    const QString folder = QFileInfo(m_xyz_file).path();
    std::filesystem::current_path(std::filesystem::path(folder.toStdU16String()), error);
    if (error) {
        const QString description = QString::fromLocal8Bit(error.message());
        QTimer::singleShot(0, this, [this, description] { fail(description); });
        return;
    }
    m_process.setWorkingDirectory(folder);
    m_process.start(m_command.constFirst(), m_command.mid(1));
}

bool XtbRun::child_running() const
{
    return m_process.state() == QProcess::Running;
}

void XtbRun::stop()
{
    m_stop_requested = true;
#ifdef Q_OS_WIN
    // A console program ignores the polite request on Windows.
    m_process.kill();
#else
    m_process.terminate();
    QTimer::singleShot(stop_grace_ms, this, [this] {
        if (m_process.state() != QProcess::NotRunning)
            m_process.kill();
    });
#endif
}

void XtbRun::read_output()
{
    const QString text = m_decoder.take_lines(m_process.readAllStandardOutput());
    if (!text.isEmpty())
        emit lines(text);
}

void XtbRun::fail(const QString &description)
{
    if (m_ended)
        return;
    m_ended = true;
    emit ended({RunEnd::Kind::Failed, -1, m_stop_requested, description, {}});
}
