#pragma once

#include "calc/calculation_session.h"
#include "calc/run_queue.h"
#include "cluster/followed_job_store.h"
#include "cluster/profile_store.h"
#include "cluster/run_places.h"
#include "drawing/program_folders.h"

#include <QDateTime>
#include <functional>
#include <memory>

class Dialogs;
class DrawingBridge;
class FollowedJobsList;
class InputChooser;
class MdPanel;
class OutputPane;
class QTabWidget;
class QWidget;
class ResultsFeed;
class ResultsPanel;
class RunBar;
class SettingsForm;

// The main window: checks at start-up that it can work, lays out its parts and connects them
// to the calculation session. Each part does one job; the session does the work.
class Velquin
{
public:
    using Clock = std::function<QDateTime()>;

    // `folders` are the program's own; the `molecules` folder is found and created from them.
    // `clock` gives the current time to the watcher of drawn molecules.
    Velquin(QWidget *root, Dialogs &dialogs, DrawingBridge &bridge, const ProgramFolders &folders,
        Clock clock = &QDateTime::currentDateTimeUtc);
    ~Velquin();

    Velquin(const Velquin &) = delete;
    Velquin &operator=(const Velquin &) = delete;

    // False when start-up could not finish (a missing program or no `molecules` folder); the
    // program then ends without showing the window.
    bool ready() const { return m_ready; }
    // The folder of drawn molecules.
    const QString &work_dir() const { return m_work_dir; }
    const CalculationSession &session() const { return m_session; }
    // Where the structure to compute is chosen; the command line's files go here.
    InputChooser &input() const { return *m_input; }

private:
    void lay_out(DrawingBridge &bridge, const ProgramFolders &folders, Clock clock);
    void connect_parts();
    void run();
    void fetch();

    QWidget *m_root;
    Dialogs &m_dialogs;
    bool m_ready = false;
    QString m_work_dir;

    IniProfileStore m_profiles;
    IniFollowedJobStore m_followed;
    RunPlaces m_places{m_profiles, m_followed};
    CalculationSession m_session{m_places};
    RunQueue m_queue{m_session};
    // The parts that are no widgets, gone before the session they follow.
    QObject m_parts;
    FollowedJobsList *m_jobs = nullptr;
    ResultsFeed *m_feed = nullptr;

    InputChooser *m_input = nullptr;
    SettingsForm *m_form = nullptr;
    RunBar *m_bar = nullptr;
    MdPanel *m_md = nullptr;
    QTabWidget *m_tabs = nullptr;
    OutputPane *m_pane = nullptr;
    ResultsPanel *m_results = nullptr;
};
