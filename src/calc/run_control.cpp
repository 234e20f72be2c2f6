/*
 * Takes one calculation through its programs as a state machine: obabel converts the input, a run
 * from the factory carries out xtb, and obabel exports the structure. Each program's end is
 * reported by a signal, and the state then waits for the listener's next call: start after the
 * conversion, export_structure or finish after xtb, finish after the export. Only a stopped run's
 * end moves the state by itself, from Stopping to Idle. m_run and m_stopped keep the current run
 * apart from one still ending.
 */
#include "calc/run_control.h"

#include "calc/run_factory.h"
#include "tools/captured_process.h"
#include "tools/obabel.h"

#include <QDir>
#include <QFileInfo>

RunControl::RunControl(RunFactory &factory, QObject *parent)
    : QObject(parent)
    , m_factory(factory)
{ }

RunControl::~RunControl()
{
    // The window is going: its programs end with it, and nothing they say reaches it any more.
    for (QObject *child : children())
        child->disconnect(this);
    // Deleted here because QObject's destructor would delete the children only after this class's
    // own members are gone.
    delete m_run;
    delete m_stopped;
}

void RunControl::convert(const QString &input_file, const QString &output_file)
{
    Q_ASSERT(m_state == RunState::Idle || m_state == RunState::Stopping);
    // Let go before the state changes, so that neither the late lines nor the end of the stopped
    // run reach the new calculation.
    drop_stopped_run();
    set_state(RunState::Converting);
    run_captured(this, QStringLiteral("obabel"), conversion_arguments(input_file, output_file), {},
        {}, [this](const CapturedRun &run) { emit converted(run); });
}

void RunControl::start(const QString &place, const QStringList &command, const QString &xyz_file)
{
    begin(m_factory.create(place, command, xyz_file, this));
}

void RunControl::take_up(const QString &job_folder)
{
    begin(m_factory.take_up(job_folder, this));
}

void RunControl::begin(CalculationRun *run)
{
    // Running lasts beyond xtb's end until finish() or an export, so a new run cannot begin before
    // the last one has been closed.
    Q_ASSERT(m_state != RunState::Running && m_state != RunState::Exporting);
    drop_stopped_run();
    set_state(RunState::Running);
    m_run = run;
    m_reader = {};
    // The run is compared at delivery, so one connection serves it first as the current run and
    // later as the stopped one. Only the current run's text feeds the reader.
    connect(run, &CalculationRun::lines, this, [this, run](const QString &text) {
        if (run == m_run) {
            emit lines(text);
            for (const XtbEvent &event : m_reader.feed_text(text))
                emit progress(event);
        } else if (run == m_stopped && m_state == RunState::Stopping) {
            // A stopped run's last lines still show, until another run has started.
            emit lines(text);
        }
    });
    connect(run, &CalculationRun::notice, this, [this, run](const QString &text) {
        if (run == m_run || (run == m_stopped && m_state == RunState::Stopping))
            emit notice(text);
    });
    connect(run, &CalculationRun::job_step, this, [this, run](JobStep step) {
        if (run == m_run)
            emit job_step(step, run->job_id(), run->followed_job_folder());
    });
    connect(run, &CalculationRun::fetch_progress, this, [this, run](const FetchProgress &now) {
        if (run == m_run)
            emit fetch_progress(now);
    });
    connect(run, &CalculationRun::ended, this,
        [this, run](const RunEnd &end) { on_run_ended(run, end); });
    // Started last, when every connection stands, so that no signal of the run is missed.
    run->start();
}

bool RunControl::stop()
{
    // The state is still Running between xtb's end and the next call, when m_run is already null.
    if (m_state != RunState::Running || !m_run || !m_run->child_running())
        return false;
    m_run->stop();
    drop_stopped_run();
    m_stopped = std::exchange(m_run, nullptr);
    set_state(RunState::Stopping);
    return true;
}

void RunControl::export_structure(const QString &format, const QString &folder, bool not_converged)
{
    Q_ASSERT(m_state == RunState::Running && !m_run);
    set_state(RunState::Exporting);
    run_captured(this, QStringLiteral("obabel"), export_arguments(format), {}, folder,
        [this, format, folder, not_converged](const CapturedRun &run) {
            // Measured only now that obabel has ended; a missing file gives size 0.
            const qint64 size = QFileInfo(QDir(folder).filePath(export_file_name(format))).size();
            emit exported(export_outcome(format, run, size, not_converged));
        });
}

void RunControl::finish()
{
    Q_ASSERT(!m_run);
    set_state(m_stopped ? RunState::Stopping : RunState::Idle);
}

QStringList RunControl::jobs_followed_here() const
{
    QStringList folders;
    // Runs that drop_stopped_run let go are still children until deleted, so their job folders are
    // found too.
    for (const CalculationRun *run : findChildren<CalculationRun *>(Qt::FindDirectChildrenOnly)) {
        if (const QString folder = run->followed_job_folder(); !folder.isEmpty())
            folders << folder;
    }
    return folders;
}

void RunControl::on_run_ended(CalculationRun *run, const RunEnd &end)
{
    // The run may not be deleted while it is still inside its own signal.
    run->deleteLater();
    if (run == m_stopped) {
        m_stopped = nullptr;
        if (m_state == RunState::Stopping)
            set_state(RunState::Idle);
        return;
    }
    if (run != m_run)
        return;
    // Cleared before the signal, because a listener may call export_structure or finish at once
    // and both require m_run to be null. The run itself stays valid here, as deleteLater waits for
    // the event loop.
    m_run = nullptr;
    emit xtb_ended(end, m_reader.result(), run->job_id());
}

void RunControl::drop_stopped_run()
{
    // A stopped run that is still ending belongs to no run on screen any more; it is deleted
    // once it has ended.
    if (m_stopped) {
        m_stopped->disconnect(this);
        // The disconnect also cut off on_run_ended, which would have deleted the run, so the run
        // now deletes itself.
        connect(m_stopped, &CalculationRun::ended, m_stopped, &QObject::deleteLater);
        m_stopped = nullptr;
    }
}

void RunControl::set_state(RunState state)
{
    // The new value is stored before the signal, so listeners read it from state(); setting the
    // same state again emits nothing.
    if (std::exchange(m_state, state) != state)
        emit state_changed();
}
