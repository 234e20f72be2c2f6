/*
 * Times batches of small xtb calculations and compares their peak memory. For the timed pairs a
 * SMILES list is turned once into XYZ texts, and both sides write those same bytes into new
 * folders before their clocks start, so the ratio compares how the jobs are run rather than how
 * their files were made. The window and job-array sides wait in an event loop while the xargs side
 * blocks; a side that fails gives an empty result and leaves its reason in the caller's string.
 * Memory is measured in child processes, because a peak belongs to a whole process and never
 * falls.
 */
#include "batch_bench.h"

#include "batch/cluster_batch_run.h"
#include "calc/xtb_command.h"
#include "calc/xtb_environment.h"
#include "chem/elements.h"
#include "chem/xyz.h"
#include "cluster/test_cluster.h"
#include "peak_memory.h"
#include "support/window_fixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The molecules of the SMILES list in 3D, one XYZ text each.
QList<QByteArray> molecules_of(const QString &smiles_file)
{
    QProcess obabel;
    obabel.start(u"obabel"_s, {smiles_file, u"-oxyz"_s, u"--gen3d"_s});
    // Waits without a time limit. Output in which no frame is found gives an empty list, which
    // both callers treat as a failure.
    obabel.waitForFinished(-1);
    const XyzRead read = read_xyz(obabel.readAllStandardOutput());
    QList<QByteArray> texts;
    for (const XyzFrame &frame : read.frames) {
        // The XYZ layout: the atom count, a title line (just "m"), then one atom a line. Water
        // starts with 3, then m, then has three atom lines.
        QByteArray text = QByteArray::number(frame.molecule.atoms.size()) + "\nm\n";
        for (const Atom &atom : frame.molecule.atoms)
            text += QByteArray(element(atom.atomic_number)->symbol) + ' '
                + QByteArray::number(atom.position.x, 'f', 6) + ' '
                + QByteArray::number(atom.position.y, 'f', 6) + ' '
                + QByteArray::number(atom.position.z, 'f', 6) + '\n';
        texts << text;
    }
    return texts;
}

// Each molecule in a folder of its own under `parent`; their XYZ files.
QStringList write_molecules(const QString &parent, const QList<QByteArray> &molecules)
{
    QStringList files;
    for (qsizetype index = 0; index < molecules.size(); ++index) {
        // The first molecule goes to m0/m.xyz, the second to m1/m.xyz. The file name is the same
        // everywhere, so what the runs write is kept apart by the folders alone.
        const QString folder = parent + u"/m%1"_s.arg(index);
        QDir().mkpath(folder);
        QFile file(folder + u"/m.xyz"_s);
        file.open(QIODevice::WriteOnly);
        file.write(molecules[index]);
        files << file.fileName();
    }
    return files;
}

// The argument vectors the window builds with its default settings, with the stack limit
// the window gives xtb.
std::optional<double> xargs_ms(const QList<QByteArray> &molecules, int parallel, QString &failure)
{
    QTemporaryDir parent;
    const QStringList files = write_molecules(parent.path(), molecules);
    QByteArray lines;
    for (const QString &file : files)
        lines += QFileInfo(file).path().toUtf8() + '\n';
    // With -I, xargs takes a whole line as one item, so a folder path with spaces stays in one
    // piece. The item replaces the last {} and becomes $1 in the script, where $0 is xtb's path.
    // The script raises the soft stack limit to the hard one and names the XYZ file itself, so the
    // first two arguments of the built command are left out. exec puts xtb in the shell's place,
    // so no idle shell stays beside each run.
    QStringList arguments{u"-P"_s, QString::number(parallel), u"-I"_s, u"{}"_s, u"sh"_s, u"-c"_s,
        u"ulimit -s \"$(ulimit -H -s)\"; cd \"$1\" && exec \"$0\" \"$1/m.xyz\" "_s
            + build_xtb_command({.xyz_file = u"m.xyz"_s,
                                    .method = u"gfn2-xtb"_s,
                                    .task = u"opt"_s,
                                    .convergence = u"normal"_s,
                                    .charge = u"0"_s,
                                    .spin = u"1"_s,
                                    .solvent = u"none"_s,
                                    .custom_params = {},
                                    .molden = false})
                  .arguments.mid(2)
                  .join(u' ')
            + u" >xtb.out 2>&1"_s,
        QStandardPaths::findExecutable(u"xtb"_s), u"{}"_s};
    QProcess xargs;
    QProcessEnvironment environment = xtb_environment(
        QProcessEnvironment::systemEnvironment(), QStandardPaths::findExecutable(u"xtb"_s));
    // Set after xtb_environment(), so one thread per xtb holds whatever that function put there:
    // `parallel` processes then compute on as many threads.
    environment.insert(u"OMP_NUM_THREADS"_s, u"1"_s);
    xargs.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    xargs.start(u"xargs"_s, arguments);
    xargs.write(lines);
    // The end of its input tells xargs that no more folders come; with the channel open it would
    // wait for more and the call below would not return.
    xargs.closeWriteChannel();
    xargs.waitForFinished(-1);
    const double ms = clock.nsecsElapsed() / 1e6;
    // xargs exits with 123 when a command it ran ended with a status from 1 to 125, so one failed
    // molecule discards the whole measurement instead of making it look faster.
    if (xargs.exitCode() != 0) {
        failure = u"xargs: "_s + QString::fromLocal8Bit(xargs.readAllStandardError());
        return std::nullopt;
    }
    return ms;
}

// Presses the run button and waits for the log's line `done`; false when it never comes.
bool run_batch(WindowFixture &window, const QString &done)
{
    // Only the log's newest lines are looked at: reading the whole log at every event would
    // cost the window more than the batch does.
    const QTextDocument *log = window.widget<QPlainTextEdit>("output_text")->document();
    const auto ended = [&] {
        // Walks back over at most three blocks: in a log of 100 blocks these are numbers 99, 98
        // and 97. The line sought need not be the last one, as a closing newline leaves an empty
        // block after it.
        for (QTextBlock block = log->lastBlock();
             block.isValid() && block.blockNumber() >= log->blockCount() - 3;
             block = block.previous()) {
            // A block's text comes without its newline, while `done` carries one.
            if (block.text() + u'\n' == done)
                return true;
        }
        return false;
    };
    window.widget<QPushButton>("run_button")->click();
    // The loop sleeps between events: a polling loop would take a core from the xtb.
    QEventLoop loop;
    QObject::connect(log, &QTextDocument::contentsChanged, &loop, [&] {
        if (ended())
            loop.quit();
    });
    // Ten minutes is the limit for a batch whose closing line does not come.
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    // The timer ends the loop as well, so the log is asked once more to tell a finished batch from
    // a timeout.
    return ended();
}

} // namespace

std::optional<PairedRatio> bench_batch_here(
    const QString &smiles_file, int parallel, int pairs, QString &failure)
{
    const QList<QByteArray> molecules = molecules_of(smiles_file);
    if (molecules.isEmpty()) {
        failure = u"obabel built no molecule from "_s + smiles_file;
        return std::nullopt;
    }
    // Both numbers are the full count, 40/40 for 40 molecules. A batch that completes fewer does
    // not match, so it waits out the limit in run_batch() and counts as failed.
    const QString done = u"批量计算结束：已完成 %1/%1\n"_s.arg(molecules.size());
    const auto window_side = [&]() -> std::optional<double> {
        WindowFixture window;
        window.root.show();
        const QStringList files = write_molecules(window.folder.path(), molecules);
        window.widget<QSpinBox>("batch_parallel")->setValue(parallel);
        window.input().take_drop(files);
        // The window is built, shown and given its files before the clock starts; only the time
        // from the click to the closing line counts.
        QElapsedTimer clock;
        clock.start();
        if (!run_batch(window, done)) {
            failure = u"the window's batch did not end as it should:\n"_s + window.pane();
            return std::nullopt;
        }
        return clock.nsecsElapsed() / 1e6;
    };
    const auto xargs_side = [&] { return xargs_ms(molecules, parallel, failure); };
    return measure_pairs(pairs, window_side, xargs_side);
}

std::optional<PairedRatio> bench_batch_memory(
    const QString &program, const QString &fake_xtb, int many, int few, int pairs, QString &failure)
{
    const auto side = [&](int count) -> TimedSide {
        // `count` is copied because it is a parameter of the outer lambda and gone once that
        // returns. What is held by reference belongs to the caller of bench_batch_memory() or to
        // its own parameters, which outlive the measurement.
        return [&, count]() -> std::optional<double> {
            QProcess child;
            child.start(program, {u"batch-memory-child"_s, QString::number(count), fake_xtb});
            bool read = false;
            const double bytes = child.waitForFinished(600000)
                ? child.readAllStandardOutput().trimmed().toDouble(&read)
                : 0;
            // A timeout skips the parsing and leaves `read` false, as does output that is not a
            // number, so both end here.
            if (!read || child.exitCode() != 0) {
                failure = u"the batch of %1 did not end as it should: "_s.arg(count)
                    + QString::fromLocal8Bit(child.readAllStandardError()).right(2000);
                return std::nullopt;
            }
            // Megabytes take the place of milliseconds in the pair; the ratio does not depend on
            // the unit.
            return bytes / 1e6;
        };
    };
    return measure_pairs(pairs, side(many), side(few));
}

bool batch_memory_child(int count, const QString &fake_xtb)
{
    // The fake answers by xtb's name, first in the search path.
    QTemporaryDir programs;
    if (!QFile::link(fake_xtb, programs.filePath(u"xtb"_s)))
        return false;
    // Has to happen before the window is built, so that every search for xtb made from then on
    // meets the link first.
    qputenv("PATH", QFile::encodeName(programs.path()) + ':' + qgetenv("PATH"));
    WindowFixture window;
    window.root.show();
    QFile water(QStringLiteral(VELQUIN_FIXTURES) + u"/water.xyz"_s);
    if (!water.open(QIODevice::ReadOnly))
        return false;
    // The list's items share one buffer, so the molecules' texts add next to nothing to the peak
    // that grows with `count`.
    const QList<QByteArray> molecules(count, water.readAll());
    const QStringList files = write_molecules(window.folder.path(), molecules);
    window.write_task(u"sp"_s);
    window.widget<QSpinBox>("batch_parallel")->setValue(2);
    window.input().take_drop(files);
    if (!run_batch(window, u"批量计算结束：已完成 %1/%1\n"_s.arg(count))) {
        QTextStream(stderr) << window.pane().right(2000);
        return false;
    }
    // Read while the window still exists, though a peak would not drop afterwards either.
    const std::optional<double> peak = peak_memory_bytes();
    if (!peak)
        return false;
    // The parent parses the whole of standard output as one number, so nothing else may be printed
    // there; the log of a failed batch goes to standard error.
    QTextStream(stdout) << QString::number(*peak, 'f', 0) << '\n';
    return true;
}

std::optional<PairedRatio> bench_batch_on_slurm(
    const QString &cluster_run, const QString &smiles_file, int pairs, QString &failure)
{
    const TestCluster cluster = TestCluster::read(cluster_run);
    if (!cluster.unavailable.isEmpty()) {
        failure = u"no test cluster: "_s + cluster.unavailable;
        return std::nullopt;
    }
    cluster.enter();
    const QList<QByteArray> molecules = molecules_of(smiles_file);
    if (molecules.isEmpty()) {
        failure = u"obabel built no molecule from "_s + smiles_file;
        return std::nullopt;
    }
    ClusterProfile profile;
    profile.name = u"bench"_s;
    profile.login = cluster.facts.value(u"LOGIN_USER"_s) + u"@127.0.0.1"_s;
    profile.port = cluster.facts.value(u"SSH_PORT"_s).toInt();
    profile.remote_folder = u"velquin-bench-batch"_s;
    const auto array_side = [&]() -> std::optional<double> {
        QTemporaryDir parent;
        const QStringList files = write_molecules(parent.path(), molecules);
        QList<BatchMolecule> batch;
        for (qsizetype index = 0; index < files.size(); ++index) {
            // Entries are numbered from 1 and folders from 0: entry 1 lies in m0.
            batch << BatchMolecule{
                int(index) + 1, u"m"_s, QFileInfo(files[index]).path(), files[index], {}};
        }
        ClusterBatchRun run({}, batch_entries(batch), profile);
        QString notices;
        QObject::connect(
            &run, &BatchRun::notice, &run, [&notices](const QString &text) { notices += text; });
        QEventLoop loop;
        QObject::connect(&run, &BatchRun::ended, &loop, &QEventLoop::quit);
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        run.start();
        loop.exec();
        const double ms = clock.nsecsElapsed() / 1e6;
        // After a timeout some entries are still in another state, so this check covers both a
        // failed molecule and a run that did not end in time.
        const bool all_done = std::all_of(run.entries().cbegin(), run.entries().cend(),
            [](const BatchEntry &entry) { return entry.state == BatchEntry::State::Done; });
        if (!all_done) {
            failure = u"the array's molecules did not all end as done:\n"_s + notices;
            return std::nullopt;
        }
        return ms;
    };
    // Two at once, whatever the cluster offers; the printed line in bench_run.cpp names the same
    // number.
    const auto xargs_side = [&] { return xargs_ms(molecules, 2, failure); };
    return measure_pairs(pairs, array_side, xargs_side);
}
