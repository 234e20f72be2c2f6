/*
 * Drives a conformer search as a chain of stages, where the end of one asynchronous step starts
 * the next. The generator's result goes to run_stage, which writes a batch and hands it to the
 * batch controller; batch_ended then uses m_stage to decide whether to optimise, rank or finish.
 * The ensemble and the list of frequency conformers carry results from the optimisation over to
 * the frequency stage. Success, failure and stopping all leave through end, which makes the
 * controller idle again.
 */
#include "window/conformer_controller.h"

#include "batch/batch_writing.h"
#include "conformers/conformer_batch.h"
#include "conformers/conformer_generator.h"
#include "tools/tr.h"
#include "window/batch_controller.h"
#include "window/conformer_panel.h"
#include "window/conformer_words.h"
#include "window/run_bar.h"

#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

ConformerController::ConformerController(
    BatchController &batches, ConformerPanel &panel, RunBar &bar, QObject *parent)
    : QObject(parent)
    , m_batches(batches)
    , m_panel(panel)
    , m_bar(bar)
    , m_generator(new ConformerGenerator(this))
{
    connect(m_generator, &ConformerGenerator::finished, this, &ConformerController::generated);
    connect(&m_batches, &BatchController::ended, this, &ConformerController::batch_ended);
}

ConformerController::~ConformerController() = default;

void ConformerController::start(
    const QString &input, const RunRequest &settings, const ConformerPlan &plan, int parallel)
{
    // A search needs the batch controller to itself, so a start while either is busy is ignored
    // without a message.
    if (busy() || m_batches.busy())
        return;
    // Made before the stage changes: a failure here can simply return, with the controller still
    // idle and no busy signal to take back.
    m_work = std::make_unique<QTemporaryDir>();
    if (!m_work->isValid()) {
        emit message(
            Tr::tr("ERROR: 无法创建临时文件夹：%1\n构象搜索未开始。\n").arg(m_work->errorString()));
        return;
    }
    m_input = QFileInfo(input).absoluteFilePath();
    // Drops only the last suffix, so "mol.a.xyz" gives "mol.a".
    m_name = QFileInfo(input).completeBaseName();
    m_settings = settings;
    m_plan = plan;
    m_parallel = parallel;
    // Set before the signal, so that a listener calling busy gets true.
    m_stage = Stage::Generating;
    emit busy_changed(true);
    const QString method
        = plan.search.method == ConformerMethod::confab ? u"Confab"_s : Tr::tr("遗传算法");
    emit message(Tr::tr("构象搜索：%1，用 Open Babel（%2）生成构象…\n").arg(m_input, method));
    m_bar.show_state(RunState::Running);
    m_bar.set_status(Tr::tr("正在生成构象..."));
    m_panel.show_progress(Tr::tr("正在生成构象..."));
    m_generator->start(m_input, m_work->path(), plan.search);
}

void ConformerController::stop()
{
    if (m_stage == Stage::Generating)
        m_generator->stop();
}

void ConformerController::generated(const GeneratedConformers &result)
{
    if (result.stopped)
        return end(Tr::tr("构象搜索已停止。"));
    if (!result.failure.isEmpty())
        return end(Tr::tr("ERROR: 生成构象失败：%1\n构象搜索未完成。").arg(result.failure));
    if (result.conformers.isEmpty())
        return end(Tr::tr("ERROR: Open Babel 没有生成任何构象。构象搜索未完成。"));
    m_generated = int(result.conformers.size());
    emit message(Tr::tr("Open Babel 生成了 %n 个构象。\n", nullptr, m_generated));
    // Emptied so that run_stage takes the coming batch as the first and records its folder; a
    // value left from an earlier search would put the later stages there.
    m_folder.clear();
    run_stage(m_plan.gfnff_first ? Stage::Preoptimising : Stage::Optimising,
        conformer_batch_folder(m_input), result.conformers);
}

// Each stage is a batch of its own, in a folder of its own: the first beside the input, the
// later ones inside the first.
void ConformerController::run_stage(
    Stage stage, const QString &folder, const QList<Molecule> &molecules)
{
    const BatchPlan plan = write_conformer_batch(folder, m_name, molecules);
    if (!plan.failure.isEmpty())
        return end(u"ERROR: "_s + plan.failure + Tr::tr("\n构象搜索未完成。"));
    // Taken from the plan, not from the folder asked for, so the later stages and the ensemble
    // file follow the folder the plan reports.
    if (m_folder.isEmpty())
        m_folder = plan.folder;
    // Set before the batch is started, since batch_ended reads it to know which stage has ended.
    m_stage = stage;
    // Changed on a copy: writing "gfnff" into m_settings would make the following optimisation
    // lose the method chosen for the search.
    RunRequest settings = m_settings;
    settings.task = u"opt"_s;
    if (stage == Stage::Preoptimising)
        settings.method = u"gfnff"_s;
    if (stage == Stage::Frequencies)
        settings.task = u"ohess"_s;
    const QString words = stage == Stage::Preoptimising ? Tr::tr("GFN-FF 预优化")
        : stage == Stage::Optimising                    ? Tr::tr("优化")
                                                        : Tr::tr("频率计算 (ohess)");
    emit message(Tr::tr("构象搜索：%1 %2 个构象。\n").arg(words).arg(molecules.size()));
    m_panel.show_progress(Tr::tr("构象搜索：%1 %2 个构象…").arg(words).arg(molecules.size()));
    m_batches.run_prepared(plan, settings, m_parallel);
}

void ConformerController::batch_ended(const QList<BatchEntry> &entries)
{
    // The controller hears of every batch that ends, including ones started elsewhere, so those
    // outside a batch stage are ignored.
    if (m_stage == Stage::Idle || m_stage == Stage::Generating)
        return;
    // A single stopped entry ends the search; a partly run batch is not ranked or passed on.
    const bool stopped = std::any_of(entries.cbegin(), entries.cend(),
        [](const BatchEntry &entry) { return entry.state == BatchEntry::State::Stopped; });
    if (stopped)
        return end(Tr::tr("构象搜索已停止。"));
    switch (m_stage) {
    case Stage::Preoptimising: {
        // Only the conformers that made it into the ensemble go on, with their structures from
        // this stage, so the next batch may be smaller than this one.
        const BatchEnsemble preoptimised = batch_ensemble(entries);
        QList<Molecule> molecules;
        for (const Conformer &conformer : preoptimised.conformers)
            molecules << conformer.molecule;
        if (molecules.isEmpty())
            return end(Tr::tr("ERROR: GFN-FF 没有优化成功任何构象。构象搜索未完成。"));
        return run_stage(Stage::Optimising, m_folder + u"/final"_s, molecules);
    }
    case Stage::Optimising:
        return rank(entries);
    case Stage::Frequencies: {
        // The entries belong to the frequency batch, so the index list is needed to assign each
        // free energy to its conformer in the ensemble.
        add_free_energies(m_ensemble, entries, m_frequency_conformers);
        // Ranks the whole ensemble again, not just the conformers with frequencies, now that free
        // energies have been added.
        const ConformerRanking ranking = rank_conformers(m_ensemble.conformers, m_plan.ranking);
        return show(conformer_results(m_generated, m_optimised, m_ensemble, ranking));
    }
    case Stage::Idle:
    case Stage::Generating:
        return;
    }
}

void ConformerController::rank(const QList<BatchEntry> &entries)
{
    m_optimised = entries;
    m_ensemble = batch_ensemble(entries);
    const ConformerRanking ranking = rank_conformers(m_ensemble.conformers, m_plan.ranking);
    // Without frequencies to compute, or with nothing ranked, this ranking is already the final
    // one.
    if (m_plan.frequencies_of_lowest <= 0 || ranking.conformers.isEmpty())
        return show(conformer_results(m_generated, entries, m_ensemble, ranking));
    QList<Molecule> molecules;
    m_frequency_conformers.clear();
    for (const RankedConformer &ranked : ranking.conformers) {
        // The ranking is walked from its start: with a limit of 3 and five ranked conformers the
        // first three are taken, and with two ranked both are.
        if (molecules.size() >= m_plan.frequencies_of_lowest)
            break;
        // Both lists grow together, so position i in the batch is conformer
        // m_frequency_conformers[i] of the ensemble. The index is the ensemble's, not the rank.
        molecules << m_ensemble.conformers[ranked.index].molecule;
        m_frequency_conformers << ranked.index;
    }
    run_stage(Stage::Frequencies, m_folder + u"/ohess"_s, molecules);
}

// The ranking on its page, and the ensemble beside the batch as "<name>_conformers.xyz".
void ConformerController::show(const ConformerResults &results)
{
    m_panel.show_results(results);
    QStringList problems;
    const QString path = m_folder + u'/' + m_name + u"_conformers.xyz"_s;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an existing
    // ensemble is not left half overwritten.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(ensemble_xyz(results, problems));
        if (file.commit())
            emit message(Tr::tr("构象系综已写入 %1\n").arg(path));
    }
    // Sent while the search still counts as busy; end comes last.
    emit ranked(results);
    end(Tr::tr("构象搜索结束：") + conformer_summary_words(results));
}

void ConformerController::end(const QString &text)
{
    // Idle comes before busy_changed, so that a listener finds busy false and may start another
    // search. Resetting m_work deletes the generator's temporary folder.
    m_stage = Stage::Idle;
    m_work.reset();
    emit message(text + u'\n');
    m_bar.show_state(RunState::Idle);
    // The status gets the first line only; the message above carries the full text.
    m_bar.set_status(text.section(u'\n', 0, 0));
    emit busy_changed(false);
}
