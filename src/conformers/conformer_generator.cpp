/*
 * Drives obabel through up to four runs, each started from the callback of the one before. start()
 * launches the reading step, step_done() checks the file just written and picks the next step, and
 * finish() is the single way out, for success, failure and stop alike. m_step tells which run is
 * under way and so which output file to expect; a new search is accepted only once it is idle
 * again.
 */
#include "conformers/conformer_generator.h"

#include "chem/xyz.h"
#include "tools/captured_process.h"
#include "tools/obabel.h"
#include "tools/tr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The frames of an XYZ file obabel wrote, or why they cannot be read.
XyzRead read_xyz_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    return read_xyz(file.readAll());
}

} // namespace

ConformerGenerator::ConformerGenerator(QObject *parent)
    : QObject(parent)
    , m_environment(QProcessEnvironment::systemEnvironment())
{
    // obabel's force fields take a thread for every core, which another search or the batch's
    // xtb runs need as much.
    m_environment.insert(u"OMP_NUM_THREADS"_s, u"1"_s);
}

bool ConformerGenerator::start(
    const QString &input_file, const QString &work_folder, const ConformerSearch &search)
{
    if (running())
        return false;
    // Made absolute, so that later steps do not depend on the current folder.
    m_input = QFileInfo(input_file).absoluteFilePath();
    m_folder = QFileInfo(work_folder).absoluteFilePath();
    m_search = search;
    run_obabel(Step::reading, first_structure_arguments(m_input, file(u"input.xyz"_s)));
    return true;
}

void ConformerGenerator::stop()
{
    // A second stop() while the first one's answer is pending adds no second answer.
    if (m_step == Step::idle || m_step == Step::stopping)
        return;
    delete m_run;
    // Until the answer is out, a new search would take it for its own.
    m_step = Step::stopping;
    // A zero timer brings the answer from the event loop, after stop() has returned. With `this`
    // as its context, it is dropped if the generator is destroyed first.
    QTimer::singleShot(0, this, [this] {
        GeneratedConformers stopped;
        stopped.stopped = true;
        finish(stopped);
    });
}

QString ConformerGenerator::file(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

// Names both the file removed before a step and the one checked after it, so the arguments given
// to obabel must use the same path.
QString ConformerGenerator::output(Step step) const
{
    switch (step) {
    case Step::reading:
        return file(u"input.xyz"_s);
    case Step::building:
        return file(u"built.sdf"_s);
    case Step::searching:
        return file(u"conformers.sdf"_s);
    case Step::listing:
        return file(u"conformers.xyz"_s);
    case Step::idle:
    case Step::stopping:
        break;
    }
    return {};
}

void ConformerGenerator::run_obabel(Step step, const QStringList &arguments)
{
    m_step = step;
    // A file of an earlier search must not pass for this one's.
    QFile::remove(output(step));
    // A fresh owner for each run, so that stop() can end just the one under way.
    m_run = new QObject(this);
    run_captured(m_run, u"obabel"_s, arguments, {}, m_folder, m_environment,
        [this](const CapturedRun &run) { step_done(run); });
}

void ConformerGenerator::step_done(const CapturedRun &run)
{
    // Deleted later, not here, because this call comes from the callback of the run it owns.
    m_run->deleteLater();
    // obabel reports most failures with status 0 and no structure written.
    const QString written = output(m_step);
    // QFileInfo gives size 0 for a missing file, so an absent output and an empty one look the
    // same here.
    if (const auto failure = conversion_failure(run, QFileInfo(written).size())) {
        const QString words = failure->trimmed();
        finish({{}, {}, words.isEmpty() ? Tr::tr("obabel 没有说明原因") : words, false});
        return;
    }
    switch (m_step) {
    case Step::reading: {
        const XyzRead read = read_xyz_file(written);
        if (!read.error.isEmpty()) {
            finish({{}, {}, read.error, false});
        } else if (has_3d_coordinates(read.frames.constFirst().molecule)) {
            // The search gets the input file itself, not input.xyz: the XYZ format holds no bonds,
            // and that copy serves only to see whether there are 3D coordinates.
            run_obabel(
                Step::searching, search_arguments(m_input, output(Step::searching), m_search));
        } else {
            run_obabel(Step::building, building_arguments(m_input, output(Step::building)));
        }
        break;
    }
    case Step::building:
        run_obabel(Step::searching, search_arguments(written, output(Step::searching), m_search));
        break;
    case Step::searching:
        run_obabel(Step::listing, listing_arguments(written, output(Step::listing)));
        break;
    case Step::listing: {
        const XyzRead read = read_xyz_file(written);
        // The SD file of the searching step is reported even when its XYZ copy cannot be read;
        // `failure` then holds the reader's words.
        GeneratedConformers result{{}, output(Step::searching), read.error, false};
        for (const XyzFrame &frame : read.frames)
            result.conformers.append(frame.molecule);
        finish(result);
        break;
    }
    case Step::idle:
    case Step::stopping:
        break;
    }
}

void ConformerGenerator::finish(const GeneratedConformers &result)
{
    // Idle before the signal, so that a slot connected to `finished` can start the next search at
    // once.
    m_step = Step::idle;
    emit finished(result);
}
