#include "real_run_bench.h"

#include "bare_read.h"
#include "bench_window.h"
#include "calc/xtb_command.h"
#include "median.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The argument vector the window builds from its settings as they stand, for `xyz_file`.
QStringList window_command(BenchWindow &window, const QString &xyz_file)
{
    XtbSettings settings;
    settings.xyz_file = xyz_file;
    settings.method = window.combo("method_combo")->currentText();
    settings.task = window.combo("task_combo")->currentText();
    settings.convergence = window.combo("convergence_combo")->currentText();
    settings.charge = window.widget<QLineEdit>("charge_entry")->text();
    settings.spin = window.widget<QLineEdit>("spin_entry")->text();
    settings.solvent = window.combo("solvent_combo")->currentText();
    settings.custom_params = window.widget<QLineEdit>("custom_entry")->text();
    settings.molden = window.widget<QCheckBox>("molden_check")->isChecked();
    return build_xtb_command(settings).arguments;
}

// A fresh copy of the input in a folder of its own, as the window runs xtb in the input's
// folder: no side finds files of an earlier run there.
struct FreshInput
{
    explicit FreshInput(const QString &xyz_file)
        : path(folder.filePath(QFileInfo(xyz_file).fileName()))
    {
        QFile::copy(xyz_file, path);
    }

    QTemporaryDir folder;
    QString path;
};

// The same calculation without the window, its output discarded.
std::optional<double> direct_run_ms(QStringList command, const QString &xyz_file)
{
    const FreshInput input(xyz_file);
    command[1] = input.path;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setWorkingDirectory(input.folder.path());
    QElapsedTimer clock;
    clock.start();
    process.start(command.constFirst(), command.mid(1));
    // Blocking is right here: nothing else has to go on meanwhile.
    const bool finished = process.waitForFinished(-1);
    const double elapsed = clock.nsecsElapsed() / 1e6;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return elapsed;
}

// The same calculation writing into a pipe that a bare reader empties: what a pipe costs xtb
// before the window does anything with the lines.
std::optional<double> piped_run_ms(QStringList command, const QString &xyz_file)
{
    const FreshInput input(xyz_file);
    command[1] = input.path;
    return bare_read_ms(command, input.folder.path());
}

std::optional<double> window_run_ms(const QString &xyz_file, QStringList &command, QString &failure)
{
    BenchWindow window(xyz_file);
    command = window_command(window, window.input);
    const std::optional<TimedRun> run = window.run();
    const QString echo = u"运行命令: "_s + command.join(u' ') + u'\n';
    if (!run || window.status() != u"计算完成"_s || !window.pane().startsWith(echo)) {
        failure = u"the run through the window did not end well:\n"_s + window.pane();
        return std::nullopt;
    }
    return run->milliseconds;
}

} // namespace

std::optional<RealRunResult> bench_real_run(const QString &xyz_file, int rounds, QString &failure)
{
    RealRunResult result;
    result.rounds = rounds;
    QStringList command;
    // The first run of xtb pays for loading it from disc; neither side should.
    if (!window_run_ms(xyz_file, command, failure) || !direct_run_ms(command, xyz_file)) {
        if (failure.isEmpty())
            failure = u"xtb did not end well: "_s + command.join(u' ');
        return std::nullopt;
    }

    QList<double> window_times, direct_times, piped_times;
    for (int round = 0; round < rounds; ++round) {
        const std::optional<double> through_window = window_run_ms(xyz_file, command, failure);
        const std::optional<double> direct = direct_run_ms(command, xyz_file);
        const std::optional<double> piped = piped_run_ms(command, xyz_file);
        if (!through_window || !direct || !piped) {
            if (failure.isEmpty())
                failure = u"xtb did not end well: "_s + command.join(u' ');
            return std::nullopt;
        }
        window_times << *through_window;
        direct_times << *direct;
        piped_times << *piped;
    }
    result.window_ms = median(window_times);
    result.direct_ms = median(direct_times);
    result.piped_ms = median(piped_times);
    return result;
}
