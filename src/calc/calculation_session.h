#pragma once

#include "calc/run_control.h"
#include "calc/run_report.h"
#include "calc/session_note.h"
#include "calc/trajectory_follow.h"

#include <QObject>

class RunFactory;

// Takes a calculation from its request to its report: converts the input to XYZ, checks it,
// writes md.inp, runs xtb here or on a cluster (the factory's run), follows its output and
// trajectory, reads its results and exports the optimised structure. One calculation at a
// time; every step is reported as values, and a run ends with exactly one `finished`.
class CalculationSession final : public QObject
{
    Q_OBJECT

public:
    explicit CalculationSession(RunFactory &factory, QObject *parent = nullptr);

    RunState state() const { return m_runs.state(); }
    // True when a calculation may start: nothing runs, or only a stopped xtb is still ending.
    bool free() const;
    // The current calculation's report so far, or the last one's.
    const RunReport &report() const { return m_report; }
    // What the current xtb's output has said so far.
    const XtbResult &live_result() const { return m_runs.result(); }
    // The job folders of the cluster jobs that runs of this session still follow.
    QStringList jobs_followed_here() const { return m_runs.jobs_followed_here(); }

    // Starts the calculation; false when it did not start (one is under way, or it was refused
    // at once: the notes say why).
    bool start(const RunRequest &request);
    // Follows a cluster job submitted earlier to its end, as a calculation.
    bool take_up(const JobTakeUp &job);
    // Stops the running xtb; false, with a note, when nothing can be stopped.
    bool stop();
    // The format the optimised structure is exported to when xtb ends: the user may change it
    // while the calculation runs.
    void set_export_format(const QString &format) { m_export_format = format; }

signals:
    void note(const SessionNote &note);
    void state_changed();
    // xtb's lines, and a cluster's words on its job, as they arrive.
    void lines(const QString &text);
    void notice(const QString &text);
    // xtb is about to start: the report names the structure, the folder and the command.
    void run_started(const RunReport &report);
    void progress(const XtbEvent &event);
    // How far the files of the current run's cluster job have come back.
    void fetch_progress(const FetchProgress &progress);
    // The current run's cluster job has taken a step; the report has its id from then on.
    void job_step(JobStep step, const QString &job_id, const QString &job_folder);
    // Whole frames of an MD trajectory, the file at `path`, `first_index` being the first one's
    // place.
    void frames(const QList<XyzFrame> &frames, int first_index, const QString &path);
    // xtb has ended or was stopped: the report has the verdict and the results; an export may
    // follow.
    void xtb_ended(const RunReport &report);
    void exported(const ExportOutcome &outcome);
    // The calculation is over, its last step included; also after a refusal, where the report
    // has no verdict (`xtb_started` false).
    void finished(const RunReport &report);

private:
    void begin(RunReport report);
    void on_converted(const CapturedRun &run);
    void run_xtb_on(const QString &xyz_file);
    void refuse(SessionNote note);
    void on_xtb_ended(const RunEnd &end, const XtbResult &result, const QString &job_id);
    void on_progress(const XtbEvent &event);
    void end_xtb(const RunVerdict &verdict, const XtbResult &result);
    void export_structure();
    void finish();

    RunControl m_runs;
    TrajectoryFollow m_trajectory;
    RunReport m_report;
    QString m_export_format;
};
