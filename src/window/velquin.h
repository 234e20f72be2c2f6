#pragma once

#include "calc/run_control.h"
#include "calc/run_files.h"
#include "calc/run_verdict.h"
#include "calc/trajectory_follow.h"
#include "drawing/program_folders.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class DrawingBridge;
class FileAreaEvents;
class FollowedJobStates;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class ResultsPanel;
class RunProgress;
class QWidget;
class RunLocationRow;

// The application: owns the widgets of the main window, the settings of a calculation and the
// run state, with one operation per user action or timer. The work itself is done by plain
// functions of the core library; this class wires them to the widgets.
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

    const QString &work_dir() const { return m_work_dir; }

    void on_task_change();
    void open_file_dialog();
    void handle_drop(const QStringList &paths);
    // The files named on the command line, as the desktop's "open with" passes them: one is
    // taken as the file dialog takes a choice, several are refused as a drop of several is.
    void open_files(const QStringList &paths);
    void run_calculation();
    void stop_calculation();
    void open_molecule_drawer();
    void monitor_files();
    // Takes a drawn molecule's XYZ file as the input; false when the file is gone.
    bool handle_drawn_molecule(const QString &xyz_path);
    void update_output_once();
    void save_log();
    // The cluster profiles, from the menu beside the run location.
    void new_cluster_profile();
    void edit_cluster_profile();
    void delete_cluster_profile();
    // Follows the cluster jobs left from earlier sessions to their ends, one after another as
    // runs, and brings their results back.
    void fetch_cluster_jobs();

    // Adds a message to the pane's queue; it shows at the next update_output_once.
    void queue_output(const QString &message) { output_queue.append(message); }

    const QString &selected_file() const { return file_path; }
    const RunControl &run_control() const { return m_runs; }

private:
    // Shows an error box for each of xtb and obabel that is not on the search path.
    bool check_dependencies();
    void create_widgets();
    void add_draw_button();
    // Queues a message and shows it at once.
    void output(const QString &message);
    // Queues xtb's lines; the pane shows them within a few hundredths of a second.
    void show_run_lines(const QString &text);
    QString task() const;
    void take_selection(const QString &path);
    // Shows the chosen input in the results' structure view, or why it cannot be shown yet.
    void show_input_structure(const QString &path);
    void install_task_watch();

    // Shows the line and the box of a failed conversion; false then.
    bool report_conversion(const CapturedRun &run, const QString &output_file);
    void connect_runs();
    void update_run_button();
    void on_run_button();
    void on_converted(const CapturedRun &run);
    void run_xtb_on(const QString &xyz_file);
    void on_xtb_ended(const RunEnd &end, const XtbResult &result);
    void on_progress(const XtbEvent &event);
    // The results view and the progress follow a run on `xyz_file` from its start to its verdict.
    void begin_results(const QString &xyz_file);
    void end_results(const XtbResult &result);
    void export_structure();
    void complete_run();
    void finish_run();
    void show_error(const QString &text);

    void connect_cluster();
    void show_profiles();
    void save_profiles();
    std::optional<ClusterProfile> chosen_profile() const;
    // Lists the jobs of earlier sessions with where they stand.
    void list_followed_jobs();
    // The followed jobs that no run of this window follows now.
    QList<FollowedJob> jobs_to_fetch() const;
    void take_up_next_job();
    void update_fetch_button();

    QWidget *root;
    Dialogs &m_dialogs;
    DrawingBridge &m_bridge;
    const ProgramFolders m_folders;
    const Clock m_clock;
    bool m_ready = false;

    QString m_work_dir;
    QString file_path;
    QStringList output_queue;
    QElapsedTimer m_pane_updated; // since the pane's last update
    bool m_pane_update_due = false; // show_run_lines has asked for an update that has not come
    const QString author_info;
    QString default_md_inp;
    // The calculation's programs and the one state value that every action reads.
    RunControl m_runs;
    // The input being converted, and the files of the run's folder before xtb started.
    QString m_converting;
    RunFiles m_run_files;
    // The last word on the run that ended last.
    RunVerdict m_verdict;
    QString m_run_folder;
    TrajectoryFollow m_trajectory;
    QList<ClusterProfile> m_profiles;
    // The earlier sessions' jobs still to take up after the current one.
    QList<FollowedJob> m_jobs_to_take_up;
    // Asks where those jobs stand, for the list at start-up; gone once a run starts.
    std::unique_ptr<FollowedJobStates> m_job_states;
    bool server_started = false;
    bool monitor_active = false;

    QComboBox *method_combo = nullptr;
    QComboBox *task_combo = nullptr;
    QLineEdit *charge_entry = nullptr;
    QLineEdit *spin_entry = nullptr;
    QComboBox *solvent_combo = nullptr;
    QComboBox *convergence_combo = nullptr;
    QCheckBox *molden_check = nullptr;
    QComboBox *export_combo = nullptr;
    QLineEdit *custom_entry = nullptr;

    FileAreaEvents *file_area = nullptr;
    QGroupBox *drop_frame = nullptr;
    QFrame *drop_content = nullptr;
    QLabel *file_label = nullptr;
    QLabel *tip_label = nullptr;
    QGroupBox *md_frame = nullptr;
    QPlainTextEdit *md_text = nullptr;
    QPushButton *run_button = nullptr;
    RunLocationRow *run_location = nullptr;
    QPushButton *fetch_button = nullptr;
    QLabel *status_label = nullptr;
    QPlainTextEdit *output_text = nullptr;
    QTabWidget *result_tabs = nullptr;
    ResultsPanel *results = nullptr;
    RunProgress *run_progress = nullptr;
};
