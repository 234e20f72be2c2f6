#include "real_run_bench.h"

#include "bench_window.h"
#include "calc/xtb_command.h"
#include "calc/xtb_environment.h"
#include "calc/xtb_run.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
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

// The same calculation as the window starts it, without the window: xtb's lines are read and
// dropped.
std::optional<double> xtb_alone_ms(QStringList command, const QString &xyz_file)
{
    const FreshInput input(xyz_file);
    command[1] = input.path;
    XtbRun run(command, input.path,
        xtb_environment(
            QProcessEnvironment::systemEnvironment(), QStandardPaths::findExecutable(u"xtb"_s)));
    QEventLoop loop;
    std::optional<RunEnd> end;
    QObject::connect(&run, &XtbRun::ended, &loop, [&](const RunEnd &how) {
        end = how;
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    run.start();
    loop.exec();
    const double elapsed = clock.nsecsElapsed() / 1e6;
    if (!end || end->kind != RunEnd::Kind::Exited || end->exit_code != 0)
        return std::nullopt;
    return elapsed;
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

std::optional<PairedRatio> bench_real_run(const QString &xyz_file, int pairs, QString &failure)
{
    QStringList command;
    const auto window_side = [&] { return window_run_ms(xyz_file, command, failure); };
    const auto alone_side = [&] {
        const std::optional<double> elapsed = xtb_alone_ms(command, xyz_file);
        if (!elapsed && failure.isEmpty())
            failure = u"xtb did not end well: "_s + command.join(u' ');
        return elapsed;
    };
    // The first run of xtb pays for loading it from disc; neither side should.
    if (!window_side() || !alone_side())
        return std::nullopt;
    return measure_pairs(pairs, window_side, alone_side);
}
