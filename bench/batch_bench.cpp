#include "batch_bench.h"

#include "calc/xtb_command.h"
#include "calc/xtb_environment.h"
#include "chem/elements.h"
#include "chem/xyz.h"
#include "support/window_fixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The molecules of the SMILES list in 3D, one XYZ text each.
QList<QByteArray> molecules_of(const QString &smiles_file)
{
    QProcess obabel;
    obabel.start(u"obabel"_s, {smiles_file, u"-oxyz"_s, u"--gen3d"_s});
    obabel.waitForFinished(-1);
    const XyzRead read = read_xyz(obabel.readAllStandardOutput());
    QList<QByteArray> texts;
    for (const XyzFrame &frame : read.frames) {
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
        const QString folder = parent + u"/m%1"_s.arg(index);
        QDir().mkpath(folder);
        QFile file(folder + u"/m.xyz"_s);
        file.open(QIODevice::WriteOnly);
        file.write(molecules[index]);
        files << file.fileName();
    }
    return files;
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
    const QString done = u"批量计算结束：已完成 %1/%1\n"_s.arg(molecules.size());
    const auto window_side = [&]() -> std::optional<double> {
        WindowFixture window;
        window.root.show();
        const QStringList files = write_molecules(window.folder.path(), molecules);
        window.widget<QSpinBox>("batch_parallel")->setValue(parallel);
        window.input().take_drop(files);
        // Only the log's newest lines are looked at: reading the whole log at every event
        // would cost the window more than the batch does.
        const QTextDocument *log = window.widget<QPlainTextEdit>("output_text")->document();
        const auto ended = [&] {
            for (QTextBlock block = log->lastBlock(); block.isValid() && block.blockNumber()
                 >= log->blockCount() - 3;
                 block = block.previous()) {
                if (block.text() + u'\n' == done)
                    return true;
            }
            return false;
        };
        QElapsedTimer clock;
        clock.start();
        window.widget<QPushButton>("run_button")->click();
        // The loop sleeps between events: a polling loop would take a core from the xtb.
        QEventLoop loop;
        QObject::connect(log, &QTextDocument::contentsChanged, &loop, [&] {
            if (ended())
                loop.quit();
        });
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        loop.exec();
        if (!ended()) {
            failure = u"the window's batch did not end as it should:\n"_s + window.pane();
            return std::nullopt;
        }
        return clock.nsecsElapsed() / 1e6;
    };
    // The argument vectors the window builds with its default settings, with the stack limit
    // the window gives xtb.
    const auto xargs_side = [&]() -> std::optional<double> {
        QTemporaryDir parent;
        const QStringList files = write_molecules(parent.path(), molecules);
        QByteArray lines;
        for (const QString &file : files)
            lines += QFileInfo(file).path().toUtf8() + '\n';
        QStringList arguments{u"-P"_s, QString::number(parallel), u"-I"_s, u"{}"_s, u"sh"_s,
            u"-c"_s,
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
        environment.insert(u"OMP_NUM_THREADS"_s, u"1"_s);
        xargs.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        xargs.start(u"xargs"_s, arguments);
        xargs.write(lines);
        xargs.closeWriteChannel();
        xargs.waitForFinished(-1);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (xargs.exitCode() != 0) {
            failure = u"xargs: "_s + QString::fromLocal8Bit(xargs.readAllStandardError());
            return std::nullopt;
        }
        return ms;
    };
    return measure_pairs(pairs, window_side, xargs_side);
}
