#pragma once

#include "calc/calculation_run.h"
#include "calc/xtb_output_reader.h"
#include "tools/captured_run.h"
#include "tools/structure_export.h"

#include <QObject>

// Where the one calculation of the window stands. Every user action and every program's end
// reads this one value.
enum class RunState {
    Idle, // nothing runs (a stopped xtb may still be ending, see Stopping)
    Converting, // obabel converts the input to XYZ
    Running, // xtb (here or as a cluster job) has been started and has not ended
    Stopping, // xtb was asked to stop and has not ended yet; a new run may start
    Exporting, // xtb has ended and obabel exports the optimised structure
};

// Owns the programs of a calculation: the conversion, the run of xtb (here or on a cluster) and
// the export. A program's handle is dropped the moment it has ended, and a stopped run that is
// still ending is kept apart from the run that may start after it, so no handle ever names a
// program that is gone or not the current one. Everything it reports arrives through the event
// loop, never inside a call.
class RunFactory;

class RunControl final : public QObject
{
    Q_OBJECT

public:
    explicit RunControl(RunFactory &factory, QObject *parent = nullptr);
    // Local programs end with the window; cluster jobs go on, and stay in the followed list.
    ~RunControl() override;

    RunState state() const { return m_state; }
    // What the output of the current xtb, or of the one stopped last, has said so far.
    const XtbResult &result() const { return m_reader.result(); }

    // Idle or Stopping → Converting; reports through `converted`.
    void convert(const QString &input_file, const QString &output_file);
    // Idle, Stopping or Converting → Running: xtb's argument vector `command` on `xyz_file`,
    // here or on the cluster profile named `place` (the factory's choice).
    void start(const QString &place, const QStringList &command, const QString &xyz_file);
    // Idle or Stopping → Running: follows a job submitted earlier to its end and fetches what it
    // wrote, as a run.
    void take_up(const QString &job_folder);
    // Running → Stopping when xtb is running; false (and nothing changes) when it has not
    // started yet or has ended already.
    bool stop();
    // After `xtb_ended` with success: → Exporting, the optimised structure in `folder` exported
    // to `format` there; reports through `exported`.
    void export_structure(const QString &format, const QString &folder, bool not_converged);
    // The end of the calculation after `converted`, `xtb_ended` or `exported`, or when it ends
    // before a program started: → Idle (Stopping while a stopped xtb is still ending).
    void finish();

    // The job folders of the cluster jobs that runs of this object still follow: the current
    // run, a stopped one, and stopped ones that a newer run has pushed aside, until they end.
    QStringList jobs_followed_here() const;

signals:
    void state_changed();
    void converted(const CapturedRun &run);
    // xtb's lines of the current run, and of a stopped run until another run starts.
    void lines(const QString &text);
    // Velquin's own words on the run (a cluster job's progress), at the same times as `lines`.
    void notice(const QString &text);
    // The current run's cluster job has taken a step.
    void job_step(JobStep step, const QString &job_id, const QString &job_folder);
    // How far the current run's cluster job's files have come back.
    void fetch_progress(const FetchProgress &progress);
    // What the current xtb's lines tell as they arrive.
    void progress(const XtbEvent &event);
    // The end of the current xtb with what its output said and the cluster's id for its job; a
    // stopped run's end is not reported.
    void xtb_ended(const RunEnd &end, const XtbResult &result, const QString &job_id);
    void exported(const ExportOutcome &outcome);

private:
    void begin(CalculationRun *run);
    void set_state(RunState state);
    void on_run_ended(CalculationRun *run, const RunEnd &end);
    void drop_stopped_run();

    RunFactory &m_factory;
    RunState m_state = RunState::Idle;
    CalculationRun *m_run = nullptr; // the current run, a child of this object
    XtbOutputReader m_reader; // of the current run's output
    CalculationRun *m_stopped = nullptr; // a stopped run still ending, a child of this object
};
