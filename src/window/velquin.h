#pragma once

#include "batch/batch_places.h"
#include "calc/calculation_session.h"
#include "calc/run_queue.h"
#include "cluster/run_places.h"
#include "conformers/conformer_plan.h"
#include "drawing/program_folders.h"
#include "history/history_cluster_stores.h"
#include "history/history_store.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <variant>

class BatchController;
class BatchOffer;
class BatchRecorder;
class BatchPanel;
class ConformerController;
class ConformerPanel;
class Dialogs;
class DrawingBridge;
class FollowedJobsList;
class HistoryView;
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
    // `clock` gives the current time to the watcher of drawn molecules; `login_pauses` are how
    // long cluster runs wait for a login node that does not answer.
    Velquin(QWidget *root, Dialogs &dialogs, DrawingBridge &bridge, const ProgramFolders &folders,
        Clock clock = &QDateTime::currentDateTimeUtc,
        LoginRetries::Pauses login_pauses = LoginRetries::standard_pauses());
    ~Velquin();

    Velquin(const Velquin &) = delete;
    Velquin &operator=(const Velquin &) = delete;

    // False when start-up could not finish (a missing program or no `molecules` folder); the
    // program then ends without showing the window.
    bool ready() const { return m_ready; }
    // The folder of drawn molecules.
    const QString &work_dir() const { return m_work_dir; }
    const CalculationSession &session() const { return m_session; }
    // Where the runs are recorded.
    const HistoryStore &history() const { return m_history; }
    // Where the structure to compute is chosen; the command line's files go here.
    InputChooser &input() const { return *m_input; }

private:
    void lay_out(DrawingBridge &bridge, const ProgramFolders &folders, Clock clock);
    void connect_parts();
    void run();
    void run_batch(const QStringList &inputs);
    void resume_batch(const StoredBatch &batch);
    void open_batch_molecule(int index);
    void search_conformers();
    // A calculation, a batch or a conformer search under way.
    bool busy() const;
    void stop();
    void fetch();
    void open_recorded(qint64 run);
    void reuse_recorded(qint64 run);

    QWidget *m_root;
    Dialogs &m_dialogs;
    bool m_ready = false;
    QString m_work_dir;

    HistoryStore m_history;
    ClusterStores m_cluster{m_history};
    RunPlaces m_places;
    BatchPlaces m_batch_places;
    CalculationSession m_session{m_places};
    RunQueue m_queue{m_session};
    // The parts that are no widgets, gone before the session they follow.
    QObject m_parts;
    FollowedJobsList *m_jobs = nullptr;
    ResultsFeed *m_feed = nullptr;
    BatchController *m_batch = nullptr;
    BatchRecorder *m_batch_recorder = nullptr;
    BatchOffer *m_batch_offer = nullptr;
    ConformerController *m_conformers = nullptr;
    ConformerPlan m_conformer_plan; // as last set in its dialog

    InputChooser *m_input = nullptr;
    SettingsForm *m_form = nullptr;
    RunBar *m_bar = nullptr;
    MdPanel *m_md = nullptr;
    QTabWidget *m_tabs = nullptr;
    OutputPane *m_pane = nullptr;
    ResultsPanel *m_results = nullptr;
    HistoryView *m_history_view = nullptr;
    BatchPanel *m_batch_panel = nullptr;
    ConformerPanel *m_conformer_panel = nullptr;
};
