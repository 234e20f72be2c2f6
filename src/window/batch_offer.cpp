/*
 * Holds at most one batch that a press on the run bar can start: the files just chosen, or a
 * stored batch to go on with. Each offer replaces the one before, and the bar's text is set in the
 * same step as the held value. A press empties the offer and then asks for the run through the
 * signal that fits its kind.
 */
#include "window/batch_offer.h"

#include "tools/tr.h"
#include "window/batch_recorder.h"
#include "window/run_bar.h"

using namespace Qt::StringLiterals;

BatchOffer::BatchOffer(RunBar &bar, BatchRecorder &recorder, QObject *parent)
    : QObject(parent)
    , m_bar(bar)
    , m_recorder(recorder)
{
    connect(&bar, &RunBar::batch_pressed, this, &BatchOffer::take);
}

void BatchOffer::offer_file(const QStringList &inputs, qsizetype molecules)
{
    offer(inputs, Tr::tr("作为批量计算运行（%1 个分子）").arg(molecules));
}

void BatchOffer::offer_unfinished()
{
    const QList<StoredBatch> unfinished = m_recorder.unfinished();
    if (unfinished.isEmpty())
        return;
    const StoredBatch &newest = unfinished.constLast();
    const auto finished
        = std::count_if(newest.record.molecules.cbegin(), newest.record.molecules.cend(),
            [](const BatchRecord::Molecule &molecule) { return is_finished(molecule.state); });
    emit message(
        Tr::tr("有未完成的批量计算：%1（已完成 %2/%3）。按“继续批量计算”运行其余的分子。\n")
            .arg(newest.record.folder)
            .arg(finished)
            .arg(newest.record.molecules.size()));
    // The array of a window that closed may still run; it is not taken up again.
    if (!newest.record.settings.place.isEmpty())
        emit message(Tr::tr(
            "其余的分子会作为新的作业数组重新提交到集群 %1；上次的作业数组若仍在运行，不再跟踪。\n")
                         .arg(newest.record.settings.place));
    offer(newest, Tr::tr("继续批量计算"));
}

void BatchOffer::withdraw()
{
    offer({}, {});
}

void BatchOffer::take()
{
    // The offer is taken out and the bar cleared before a signal goes out, so a slot that makes a
    // new offer while handling it does not have that offer wiped here.
    const auto offered = std::exchange(m_offered, std::monostate());
    m_bar.offer_batch({});
    if (const auto *inputs = std::get_if<QStringList>(&offered))
        emit run_requested(*inputs);
    else if (const auto *stored = std::get_if<StoredBatch>(&offered))
        emit resume_requested(*stored);
}

void BatchOffer::offer(
    std::variant<std::monostate, QStringList, StoredBatch> offered, const QString &text)
{
    m_offered = std::move(offered);
    // Tests the member, since the parameter has been moved from; with nothing held the bar gets an
    // empty text.
    m_bar.offer_batch(std::holds_alternative<std::monostate>(m_offered) ? QString() : text);
}
