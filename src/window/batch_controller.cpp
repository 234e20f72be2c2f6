/*
 * Takes a batch from chosen files to its end, passing what happens to the run bar, the panel and
 * whoever listens to its signals. New files go through the preparation first, while prepared and
 * resumed batches skip it; all of them meet in run_entries, which creates the run and connects it.
 * The preparing flag and the run pointer together decide whether the controller is busy, and each
 * entry point returns at once while it is. Every busy_changed(true) is answered by a false from a
 * failure, a stop or the normal end.
 */
#include "window/batch_controller.h"

#include "batch/batch_places.h"
#include "batch/batch_preparation.h"
#include "tools/tr.h"
#include "window/batch_panel.h"
#include "window/batch_words.h"
#include "window/run_bar.h"

using namespace Qt::StringLiterals;

BatchController::BatchController(
    const BatchPlaces &places, BatchPanel &panel, RunBar &bar, QObject *parent)
    : QObject(parent)
    , m_places(places)
    , m_panel(panel)
    , m_bar(bar)
    , m_preparation(new BatchPreparation(this))
{
    // The flag is cleared before going on, so that from here only the run pointer keeps the
    // controller busy, and a failed plan leaves it free when busy_changed(false) goes out.
    connect(m_preparation, &BatchPreparation::ready, this, [this](const BatchPlan &plan) {
        m_preparing = false;
        run(plan);
    });
}

BatchController::~BatchController() = default;

void BatchController::start(const QStringList &inputs, const RunRequest &settings, int parallel)
{
    if (busy())
        return;
    m_settings = settings;
    m_parallel = parallel;
    m_preparing = true;
    // Unlike one file's conversion, building a thousand molecules may take minutes: the button
    // stops it.
    m_bar.show_state(RunState::Running);
    m_bar.set_status(Tr::tr("正在准备批量计算..."));
    emit busy_changed(true);
    emit message(Tr::tr("准备批量计算：%1\n").arg(inputs.join(u", "_s)));
    m_preparation->start(inputs);
}

void BatchController::run_prepared(const BatchPlan &plan, const RunRequest &settings, int parallel)
{
    if (busy())
        return;
    m_settings = settings;
    m_parallel = parallel;
    emit busy_changed(true);
    run(plan);
}

void BatchController::stop()
{
    // A running batch is only asked to stop; the bar and the busy state change later, in finish,
    // when the run reports its end.
    if (m_run)
        return m_run->stop();
    // Clears the flag and tests it in one step, so a stop while idle does nothing.
    if (!std::exchange(m_preparing, false))
        return;
    m_preparation->stop();
    emit message(Tr::tr("已停止准备批量计算。批量计算未开始。\n"));
    m_bar.show_state(RunState::Idle);
    m_bar.set_status(Tr::tr("批量计算未开始"));
    emit busy_changed(false);
}

void BatchController::resume(const QString &folder, const QList<BatchEntry> &entries,
    const RunRequest &settings, int parallel, const std::optional<BatchArray> &submitted)
{
    if (busy())
        return;
    m_settings = settings;
    m_parallel = parallel;
    emit busy_changed(true);
    emit message(Tr::tr("继续批量计算：文件夹 %1\n").arg(folder));
    run_entries(folder, entries, true, submitted);
}

void BatchController::run(const BatchPlan &plan)
{
    // A plan that failed has no run, so the bar and the busy state are put back here instead of in
    // finish.
    if (!plan.failure.isEmpty()) {
        emit message(u"ERROR: "_s + plan.failure + Tr::tr("\n批量计算未开始。\n"));
        m_bar.show_state(RunState::Idle);
        m_bar.set_status(Tr::tr("批量计算未开始"));
        emit busy_changed(false);
        return;
    }
    const QList<BatchEntry> entries = batch_entries(plan.molecules);
    for (const BatchEntry &entry : entries) {
        if (entry.state == BatchEntry::State::Refused)
            emit message(Tr::tr("  %1 %2：已拒绝：%3\n")
                             .arg(entry.molecule.number)
                             .arg(entry.molecule.name, entry.molecule.refusal));
    }
    // Refused molecules stay in the list, so they are shown and counted with the others.
    run_entries(plan.folder, entries, false);
}

void BatchController::run_entries(const QString &folder, const QList<BatchEntry> &entries,
    bool resumed, const std::optional<BatchArray> &submitted)
{
    // Null when the cluster profile named by the settings is gone; m_run then stays null and the
    // controller is free again.
    m_run = m_places.make(m_settings, entries, m_parallel, submitted, this);
    if (!m_run) {
        emit message(
            Tr::tr("ERROR: 集群配置 %1 已不存在。\n批量计算未开始。\n").arg(m_settings.place));
        m_bar.show_state(RunState::Idle);
        m_bar.set_status(Tr::tr("批量计算未开始"));
        emit busy_changed(false);
        return;
    }
    emit message(m_settings.place.isEmpty()
            ? Tr::tr("批量计算：%1 个分子，文件夹 %2，本机同时运行 %3 个\n")
                  .arg(entries.size())
                  .arg(folder)
                  .arg(m_parallel)
            : Tr::tr("批量计算：%1 个分子，文件夹 %2，在集群 %3 上作为作业数组运行\n")
                  .arg(entries.size())
                  .arg(folder, m_settings.place));
    // The panel gets the whole list before the run starts, since later changes name an entry only
    // by its index.
    m_panel.show_batch(entries);
    emit started(folder, entries, m_settings, m_parallel, resumed);
    m_ran = 0;
    m_since_start.start();
    connect(m_run, &BatchRun::notice, this, &BatchController::message);
    connect(m_run, &BatchRun::array_submitted, this, &BatchController::array_submitted);
    // Every change refreshes the panel and the progress, but only a finished or stopped molecule
    // gets a line in the messages.
    connect(m_run, &BatchRun::entry_changed, this, [this](int index) {
        const BatchEntry &entry = m_run->entries()[index];
        m_panel.update_entry(index, entry);
        emit entry_changed(index, entry);
        if (entry.finished() || entry.state == BatchEntry::State::Stopped) {
            QString line = Tr::tr("  %1 %2：%3")
                               .arg(entry.molecule.number)
                               .arg(entry.molecule.name, batch_state_words(entry.state));
            if (const QString why = batch_reason_words(entry); !why.isEmpty())
                line += Tr::tr("：") + why;
            emit message(line + u'\n');
        }
        show_progress();
    });
    connect(m_run, &BatchRun::molecule_started, this, &BatchController::molecule_started);
    connect(m_run, &BatchRun::molecule_finished, this, [this](int index, const RunReport &report) {
        ++m_ran;
        emit molecule_finished(index, report);
    });
    connect(m_run, &BatchRun::ended, this, &BatchController::finish);
    m_bar.show_state(RunState::Running);
    show_progress();
    // Started last, so that no signal is sent before its connection exists.
    m_run->start();
}

void BatchController::show_progress()
{
    const QList<BatchEntry> &entries = m_run->entries();
    qsizetype left = 0;
    for (const BatchEntry &entry : entries)
        left += !entry.finished();
    // The pace so far: the time each molecule has taken, shared by the molecules run at once.
    std::optional<double> seconds_left;
    // Elapsed time already reflects the molecules run side by side: 4 ended in 120 s with 10 left
    // gives 120 / 4 · 10 = 300 s. m_ran counts from this start, so molecules finished before a
    // resume don't distort the pace; at zero there is no estimate.
    if (m_ran > 0)
        seconds_left = m_since_start.elapsed() / 1000.0 / m_ran * double(left);
    const QString text = batch_progress_words(entries, seconds_left);
    m_bar.set_status(text);
    m_panel.show_progress(text);
}

void BatchController::finish()
{
    const QString text = batch_progress_words(m_run->entries(), std::nullopt);
    emit message(Tr::tr("批量计算结束：%1\n").arg(text));
    m_panel.show_progress(text);
    m_bar.set_status(text);
    m_bar.show_state(RunState::Idle);
    // The run is still inside its own signal. The controller is free before `ended`, so that
    // what hears it may start the next batch at once (a conformer search's next stage).
    BatchRun *run = std::exchange(m_run, nullptr);
    // Deferred, because deleting the run now would destroy it while its signal is still being
    // delivered.
    run->deleteLater();
    const QList<BatchEntry> entries = run->entries();
    emit busy_changed(false);
    emit ended(entries);
}
