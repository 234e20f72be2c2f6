/*
 * Builds the main window and joins its parts. The constructor checks that the program can start,
 * lays out the widgets, connects them and only then marks the window ready. From there signals
 * drive everything: a button or a list calls a method that gathers the form's settings, the chosen
 * paths and the MD text, and hands them to the run queue, the batch controller or the conformer
 * controller. The methods that start new work ask busy() first, so that these three do not
 * overlap. What the parts have to say goes to the output pane.
 */
#include "window/velquin.h"

#include "cluster/program_settings.h"
#include "history/report_record.h"
#include "tools/tr.h"
#include "window/batch_controller.h"
#include "window/batch_offer.h"
#include "window/batch_panel.h"
#include "window/batch_recorder.h"
#include "window/cluster_profile_actions.h"
#include "window/conformer_controller.h"
#include "window/conformer_panel.h"
#include "window/dialogs.h"
#include "window/drawing_launcher.h"
#include "window/drawn_molecule_hold.h"
#include "window/drawn_molecule_watcher.h"
#include "window/followed_jobs_list.h"
#include "window/form_widgets.h"
#include "window/history_view.h"
#include "window/history_words.h"
#include "window/input_chooser.h"
#include "window/item_view_accessible.h"
#include "window/job_unfollower.h"
#include "window/language_menu.h"
#include "window/md_panel.h"
#include "window/output_pane.h"
#include "window/placement.h"
#include "window/recorded_run.h"
#include "window/results_feed.h"
#include "window/results_panel.h"
#include "window/run_bar.h"
#include "window/run_narrator.h"
#include "window/run_recorder.h"
#include "window/settings_form.h"
#include "window/startup_checks.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize window_size{900, 700};
}

// An early return leaves m_ready false and the pointers to the parts null, so input() may be
// called only when ready() is true. The members are initialised in the order the header declares
// them: login_pauses goes to m_places first and is moved from only for m_batch_places, so swapping
// the two declarations would hand m_places an emptied value.
Velquin::Velquin(QWidget *root, Dialogs &dialogs, DrawingBridge &bridge,
    const ProgramFolders &folders, Clock clock, LoginRetries::Pauses login_pauses)
    : m_root(root)
    , m_dialogs(dialogs)
    , m_history(history_file(folders))
    , m_places(*m_cluster.profiles, *m_cluster.jobs, login_pauses)
    , m_batch_places(*m_cluster.profiles, std::move(login_pauses))
{
    // Before the views are made: the interface first made for a view stays its interface.
    ItemViewAccessible::install();
    root->setWindowTitle(u"Velquin"_s);
    root->setWindowIcon(QIcon(u":/icons/velquin.svg"_s));

    const MoleculesFolder molecules = molecules_folder(folders);
    m_work_dir = molecules.path;
    if (!molecules_folder_ready(dialogs, molecules.path, molecules.ready))
        return;
    root->resize(window_size);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        root->move(centred_origin(screen->size(), window_size));
    // Checked before lay_out(), so no part is built when a program is missing.
    if (!programs_found(dialogs))
        return;

    // This order is fixed: connect_parts() dereferences the widgets lay_out() makes, and the lines
    // below use the pane from the one and the jobs list and batch offer from the other.
    lay_out(bridge, folders, std::move(clock));
    connect_parts();
    if (const QString words = store_state_words(m_history, ProgramSettings().fileName());
        !words.isEmpty())
        m_pane->show_text(words);
    if (m_cluster.takeover_error)
        m_pane->show_text(record_failure_words(m_history, m_cluster.takeover_error));
    // Called once the message signals are connected, so that what the list and the offer have to
    // say reaches the pane.
    m_jobs->list();
    m_batch_offer->offer_unfinished();
    m_ready = true;
}

// Deleting the view takes it out of its parent, so the root widget does not delete it again. The
// root has to be alive here, or it would already have deleted the view. After an early return the
// pointer is null and the delete does nothing.
Velquin::~Velquin()
{
    // The list reads the store, which goes with this object; the window may stay a moment longer.
    delete m_history_view;
}

void Velquin::lay_out(DrawingBridge &bridge, const ProgramFolders &folders, Clock clock)
{
    auto *outer = column(m_root, {10, 5, 10, 5});
    auto *menus = new QMenuBar;
    menus->addMenu(new LanguageMenu(menus));
    outer->setMenuBar(menus);
    auto *main_frame = new QFrame;
    outer->addWidget(main_frame);
    auto *main_row = new QHBoxLayout(main_frame);
    main_row->setContentsMargins(0, 0, 0, 0);
    main_row->setSpacing(10);

    // The left column keeps its natural width; only the output area takes extra space.
    auto *left_frame = new QFrame;
    left_frame->setObjectName(u"left_frame"_s);
    left_frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    main_row->addWidget(left_frame);
    auto *left = column(left_frame, {});
    // The widgets are made without a parent; adding them to a layout or a tab puts them under the
    // root widget, which then owns them.
    m_input = new InputChooser(m_dialogs);
    auto *launcher = new DrawingLauncher(bridge, m_dialogs, folders);
    m_input->add_button(launcher);
    m_form = new SettingsForm;
    m_bar = new RunBar;
    // The MD panel belongs under the button row; it stays out of sight until the task is md.
    m_md = new MdPanel;
    left->addWidget(m_input);
    left->addSpacing(10);
    left->addWidget(m_form);
    left->addSpacing(15);
    left->addWidget(m_bar);
    left->addSpacing(15);
    left->addWidget(m_md);
    left->addStretch(1);

    // xtb's output and the results share the right column as tabs; the output shows first and
    // nothing but the user's own choice hides it.
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"result_tabs"_s);
    main_row->addWidget(m_tabs, 1);
    m_pane = new OutputPane(m_dialogs);
    m_tabs->addTab(m_pane, Tr::tr("计算输出"));
    m_results = new ResultsPanel(m_dialogs);
    m_results->setObjectName(u"results"_s);
    m_tabs->addTab(m_results, Tr::tr("结果"));
    m_batch_panel = new BatchPanel(m_dialogs);
    m_batch_panel->setObjectName(u"batch_panel"_s);
    // The batch and conformer panels are pages of the results panel, not tabs of the window, which
    // is why they are brought up through m_results->show_page().
    m_results->add_page(m_batch_panel, Tr::tr("批量"));
    m_conformer_panel = new ConformerPanel(m_dialogs);
    m_conformer_panel->setObjectName(u"conformer_panel"_s);
    m_results->add_page(m_conformer_panel, Tr::tr("构象"));
    m_history_view = new HistoryView(m_history, m_dialogs);
    m_tabs->addTab(m_history_view, Tr::tr("历史"));

    // The path of a drawn molecule: page_opened starts the watcher, found passes the molecule to
    // the hold, and the hold's take signal passes it on to the input chooser. Watcher and hold
    // belong to m_parts, so they go before the session.
    auto *watcher = new DrawnMoleculeWatcher(m_work_dir, std::move(clock), &m_parts);
    auto *hold = new DrawnMoleculeHold(m_session, &m_parts);
    QObject::connect(
        launcher, &DrawingLauncher::page_opened, watcher, &DrawnMoleculeWatcher::watch);
    QObject::connect(launcher, &DrawingLauncher::message, m_pane, &OutputPane::show_text);
    QObject::connect(watcher, &DrawnMoleculeWatcher::found, hold, &DrawnMoleculeHold::offer);
    QObject::connect(watcher, &DrawnMoleculeWatcher::message, m_pane, &OutputPane::show_text);
    QObject::connect(hold, &DrawnMoleculeHold::take, m_input, &InputChooser::take_drawn);
    QObject::connect(hold, &DrawnMoleculeHold::message, m_pane, &OutputPane::show_text);
}

// The lambdas that call this object's methods mostly have m_parts as their context, so they are
// disconnected when it goes, while the other members still exist.
void Velquin::connect_parts()
{
    // Qt calls the slots of a signal in the order they were connected, so the order in which these
    // parts are made is also the order in which they hear the session.
    new RunNarrator(m_session, *m_pane, *m_bar, m_dialogs, &m_parts);
    // After the narrator, so that the pane holds the run's words when it is recorded.
    auto *recorder = new RunRecorder(m_session, m_history, *m_pane, &m_parts);
    new ClusterProfileActions(*m_form->run_location(), *m_cluster.profiles, m_dialogs, &m_parts);
    m_feed = new ResultsFeed(m_session, *m_results, *m_bar->progress(), *m_tabs, &m_parts);
    m_jobs = new FollowedJobsList(*m_cluster.jobs, m_session, &m_parts);
    auto *unfollower = new JobUnfollower(*m_jobs, *m_cluster.jobs, m_dialogs, &m_parts);

    QObject::connect(m_input, &InputChooser::chosen, m_feed, &ResultsFeed::show_input);
    QObject::connect(m_input, &InputChooser::message, m_pane, &OutputPane::show_text);
    QObject::connect(m_results, &ResultsPanel::input_offered, m_input, &InputChooser::take);
    QObject::connect(m_form, &SettingsForm::task_written, m_md, &MdPanel::follow_task);
    QObject::connect(m_md, &MdPanel::message, m_pane, &OutputPane::show_text);
    QObject::connect(m_form, &SettingsForm::export_format_changed, &m_session,
        &CalculationSession::set_export_format);
    // Task and MD text are read when the save is requested, not when the run started.
    QObject::connect(m_pane, &OutputPane::save_requested, m_pane,
        [this] { m_pane->save_log(m_form->task(), m_md->text()); });
    QObject::connect(m_bar, &RunBar::run_pressed, &m_parts, [this] { run(); });
    QObject::connect(m_bar, &RunBar::stop_pressed, &m_parts, [this] { stop(); });
    // Each part takes an earlier one: the recorder the batch, the offer the recorder, and further
    // down the conformer controller the batch.
    m_batch = new BatchController(m_batch_places, *m_batch_panel, *m_bar, &m_parts);
    m_batch_recorder = new BatchRecorder(*m_batch, m_history, &m_parts);
    QObject::connect(m_batch, &BatchController::message, m_pane, &OutputPane::show_text);
    QObject::connect(m_batch_recorder, &BatchRecorder::message, m_pane, &OutputPane::show_text);
    m_batch_offer = new BatchOffer(*m_bar, *m_batch_recorder, &m_parts);
    QObject::connect(m_batch_offer, &BatchOffer::message, m_pane, &OutputPane::show_text);
    QObject::connect(m_batch_offer, &BatchOffer::run_requested, &m_parts,
        [this](const QStringList &inputs) { run_batch(inputs); });
    QObject::connect(m_batch_offer, &BatchOffer::resume_requested, &m_parts,
        [this](const StoredBatch &batch) { resume_batch(batch); });
    // An offer belongs to the input it was made for, so a new choice of one file or several
    // withdraws it.
    QObject::connect(m_input, &InputChooser::several_chosen, m_batch_offer, &BatchOffer::withdraw);
    QObject::connect(m_input, &InputChooser::chosen, m_batch_offer, &BatchOffer::withdraw);
    QObject::connect(m_batch_panel, &BatchPanel::open_requested, &m_parts,
        [this](int index) { open_batch_molecule(index); });
    m_conformers = new ConformerController(*m_batch, *m_conformer_panel, *m_bar, &m_parts);
    QObject::connect(m_conformers, &ConformerController::message, m_pane, &OutputPane::show_text);
    QObject::connect(m_conformers, &ConformerController::ranked, m_batch_recorder,
        &BatchRecorder::record_conformers);
    QObject::connect(m_bar, &RunBar::conformer_pressed, &m_parts, [this] { search_conformers(); });
    // The search works on exactly one structure: an empty path or a choice of several turns its
    // button off, in line with the check in search_conformers().
    QObject::connect(m_input, &InputChooser::chosen, m_bar,
        [this](const QString &path) { m_bar->offer_conformer_search(!path.isEmpty()); });
    QObject::connect(m_input, &InputChooser::several_chosen, m_bar,
        [this] { m_bar->offer_conformer_search(false); });
    // A file of several molecules is refused as a single calculation; it may run as a batch.
    QObject::connect(
        &m_session, &CalculationSession::note, &m_parts, [this](const SessionNote &note) {
            if (note.kind == SessionNote::Kind::Preparing)
                m_batch_offer->withdraw();
            if (note.refusal && note.refusal->kind == StructureRefusal::Kind::SeveralMolecules)
                m_batch_offer->offer_file(m_input->paths(), note.refusal->molecules);
        });
    QObject::connect(m_bar, &RunBar::fetch_pressed, &m_parts, [this] { fetch(); });
    QObject::connect(m_jobs, &FollowedJobsList::message, m_pane, &OutputPane::show_text);
    QObject::connect(m_bar, &RunBar::unfollow_pressed, unfollower, &JobUnfollower::ask);
    QObject::connect(unfollower, &JobUnfollower::message, m_pane, &OutputPane::show_text);
    QObject::connect(recorder, &RunRecorder::message, m_pane, &OutputPane::show_text);
    // m_cluster.jobs is held as a more general type; when it is not the history's own store the
    // cast gives null and there is no failed signal to connect.
    if (auto *jobs = qobject_cast<HistoryFollowedJobStore *>(m_cluster.jobs.get())) {
        QObject::connect(
            jobs, &HistoryFollowedJobStore::failed, m_pane, [this](const StoreError &error) {
                m_pane->show_text(record_failure_words(m_history, error));
            });
    }
    QObject::connect(m_history_view, &HistoryView::open_requested, &m_parts,
        [this](qint64 run) { open_recorded(run); });
    QObject::connect(m_history_view, &HistoryView::reuse_requested, &m_parts,
        [this](qint64 run) { reuse_recorded(run); });
    QObject::connect(m_jobs, &FollowedJobsList::waiting_changed, m_bar, &RunBar::offer_fetch);
    // The list of earlier sessions' jobs belongs to the start-up; a run's pane is its own.
    QObject::connect(
        &m_session, &CalculationSession::note, m_jobs, [this](const SessionNote &note) {
            // Notes of these three kinds leave the listing on; a note of another kind ends it.
            if (note.kind != SessionNote::Kind::NoInput
                && note.kind != SessionNote::Kind::InputUnusable
                && note.kind != SessionNote::Kind::NothingToStop)
                m_jobs->stop_listing();
        });
}

// m_batch and m_conformers are null until connect_parts() has made them, so this must not be asked
// earlier.
bool Velquin::busy() const
{
    return !m_session.free() || m_batch->busy() || m_conformers->busy();
}

void Velquin::run()
{
    if (busy())
        return; // a calculation is under way; the button does not offer a run now
    // Two or more paths make a batch; one path goes through the queue as a single request.
    if (m_input->paths().size() > 1)
        return run_batch(m_input->paths());
    RunRequest request = m_form->request();
    request.input = m_input->path();
    request.md_text = m_md->text();
    m_queue.add({request});
}

void Velquin::resume_batch(const StoredBatch &batch)
{
    if (busy())
        return;
    // take_up() comes first because it returns the entries the controller goes on with. Folder,
    // settings and array come from the stored record, but the parallel setting is the panel's
    // present one.
    const QList<BatchEntry> entries = m_batch_recorder->take_up(batch);
    m_results->show_page(m_batch_panel);
    m_batch->resume(batch.record.folder, entries, batch.record.settings, m_batch_panel->parallel(),
        batch.record.array);
}

void Velquin::open_batch_molecule(int index)
{
    // A molecule without a recorded run gets a message instead. open_recorded() brings the results
    // tab forward, and show_overview() then picks the page within it.
    if (const std::optional<qint64> run = m_batch_recorder->run_of(index)) {
        open_recorded(*run);
        m_results->show_overview();
    } else
        m_pane->show_text(Tr::tr("这个分子还没有计算结果。\n"));
}

void Velquin::run_batch(const QStringList &inputs)
{
    // Asked again here because the batch offer's run_requested comes straight to this method and
    // not through run().
    if (busy() || inputs.isEmpty())
        return;
    m_batch_offer->withdraw();
    // One request serves the whole batch: the paths go beside it in inputs, so its input is not
    // filled in as run() does.
    RunRequest settings = m_form->request();
    settings.md_text = m_md->text();
    m_results->show_page(m_batch_panel);
    m_batch->start(inputs, settings, m_batch_panel->parallel());
}

void Velquin::search_conformers()
{
    if (busy() || m_input->paths().size() != 1)
        return;
    // The dialog gets the last accepted plan to start from. Without an answer the method ends
    // before anything changes, so that plan and a standing batch offer both stay.
    const std::optional<ConformerPlan> plan = m_dialogs.plan_conformer_search(m_conformer_plan);
    if (!plan)
        return;
    m_conformer_plan = *plan;
    m_batch_offer->withdraw();
    RunRequest settings = m_form->request();
    settings.md_text = m_md->text();
    m_results->show_page(m_conformer_panel);
    // The parallel setting is the batch panel's here too; the conformer search reads none of its
    // own.
    m_conformers->start(m_input->path(), settings, *plan, m_batch_panel->parallel());
}

// Only one of the three is told to stop. The batch is asked first, then the conformer search; the
// queue gets the call when neither is busy, even if nothing runs.
void Velquin::stop()
{
    if (m_batch->busy())
        m_batch->stop();
    else if (m_conformers->busy())
        m_conformers->stop();
    else
        m_queue.stop();
}

// Asks the session alone and not busy(), so a batch or a conformer search does not hold back the
// fetching of followed jobs.
void Velquin::fetch()
{
    if (m_session.free())
        m_queue.add(m_jobs->take_ups());
}

void Velquin::open_recorded(qint64 run)
{
    // If the run cannot be read, the problem is shown in the history view and the tab stays as it
    // was.
    const StoreAnswer<RecordedRun> recorded = open_recorded_run(m_history, run);
    if (!recorded.ok())
        return m_history_view->show_problem(recorded.error);
    m_feed->show_recorded(recorded.value);
    m_tabs->setCurrentWidget(m_results);
    // A run of a conformer search brings back its ranking.
    const StoreAnswer<RunRecord> record = m_history.run(run);
    // Only a run with a batch_id can have a ranking. An error in these two look-ups is not
    // reported, as the run itself is already on show.
    if (record.ok() && record.value.batch_id) {
        const StoreAnswer<QString> ranking = m_history.batch_conformers(*record.value.batch_id);
        // The value is read before ok() is tested, so conformer_results_of() has to accept what a
        // failed answer holds; the panel is filled only when both tests pass.
        if (const auto results = conformer_results_of(ranking.value); ranking.ok() && results)
            m_conformer_panel->show_results(*results);
    }
}

void Velquin::reuse_recorded(qint64 run)
{
    const StoreAnswer<RunRecord> recorded = m_history.run(run);
    if (!recorded.ok())
        return m_history_view->show_problem(recorded.error);
    const RunRequest request = run_request(recorded.value.request);
    m_form->show_request(request);
    // Comes after show_request(), because the form's task_written signal reaches the same panel
    // through follow_task(); the recorded MD text has to be set last to stay.
    m_md->show_task(request.task, request.md_text);
    // The form is read back to learn whether it could take the recorded place; a different place
    // means the cluster profile is gone.
    if (m_form->request().place != request.place)
        m_pane->show_text(Tr::tr("集群配置 %1 已不存在，运行位置设为本机。\n").arg(request.place));
    // Note and path are tested apart, as an answer may hold either or both. With an empty path the
    // input chosen before stays.
    const ReusedInput input = reused_input(recorded.value, run, m_work_dir);
    if (!input.note.isEmpty())
        m_pane->show_text(input.note);
    if (!input.path.isEmpty())
        m_input->take(input.path);
}
