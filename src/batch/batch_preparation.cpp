/*
 * Prepares a batch in steps driven by the event loop: check the paths, read the inputs through a
 * shared conversion queue, then name the molecules and write them once the last input has
 * answered. A generation number ties each callback to the preparation that began it; stop() raises
 * the number, so late callbacks find themselves outdated and do nothing.
 */
#include "batch/batch_preparation.h"

#include "batch/batch_writing.h"
#include "batch/conversion_queue.h"
#include "batch/input_reading.h"
#include "calc/input_file.h"
#include "tools/tr.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The inputs' molecules in order, each named: unnamed ones after their file and their number.
QList<InputMolecule> named_molecules(const QStringList &inputs, const QList<InputRead> &reads)
{
    QList<InputMolecule> molecules;
    for (qsizetype input = 0; input < inputs.size(); ++input) {
        const QString base_name = QFileInfo(inputs[input]).completeBaseName();
        for (InputMolecule molecule : reads[input].molecules) {
            // The number runs on across the inputs: after a first file with three molecules, an
            // unnamed one opening b.xyz becomes "b 4".
            if (molecule.name.isEmpty())
                molecule.name = base_name + u' ' + QString::number(molecules.size() + 1);
            molecules.append(molecule);
        }
    }
    return molecules;
}

} // namespace

BatchPreparation::BatchPreparation(QObject *parent, std::chrono::milliseconds molecule_time_limit)
    : QObject(parent)
    , m_queue(new ConversionQueue(this))
    , m_molecule_time_limit(molecule_time_limit)
{ }

void BatchPreparation::start(const QStringList &inputs)
{
    // Deferred even for an immediate failure, so that `ready` never comes inside start(). The
    // generation is captured now, which lets a stop() before the timer fires cancel the
    // preparation.
    QTimer::singleShot(
        0, this, [this, inputs, generation = m_generation] { prepare(inputs, generation); });
}

void BatchPreparation::stop()
{
    // Raised before the queue goes, so that an answer arriving during its deletion is already
    // outdated.
    ++m_generation;
    // The queue's obabel runs end with it, unanswered.
    delete std::exchange(m_queue, new ConversionQueue(this));
}

void BatchPreparation::answer(quint64 generation, const BatchPlan &plan)
{
    if (generation == m_generation)
        emit ready(plan);
}

void BatchPreparation::prepare(const QStringList &given, quint64 generation)
{
    if (generation != m_generation)
        return;
    if (given.isEmpty()) {
        emit ready({{}, {}, Tr::tr("没有选择任何文件")});
        return;
    }
    QStringList inputs;
    for (const QString &input : given) {
        const QString path = QFileInfo(input).absoluteFilePath();
        // Before anything runs: a file that is not there fails the batch at once.
        if (const auto problem = input_problem(path)) {
            emit ready({{}, {}, input_problem_words(*problem, path)});
            return;
        }
        inputs.append(path);
    }
    struct Reading
    {
        QList<InputRead> reads;
        qsizetype missing = 0;
    };
    auto reading = std::make_shared<Reading>();
    reading->reads.resize(inputs.size());
    // Counts the whole set before the first read starts; counting up inside the loop would let an
    // early answer look like the last one.
    reading->missing = inputs.size();
    const QString folder = batch_folder_path(inputs, QDateTime::currentDateTime());
    for (qsizetype index = 0; index < inputs.size(); ++index) {
        read_input(inputs[index], *m_queue, m_molecule_time_limit,
            [this, reading, index, inputs, folder, generation](const InputRead &read) {
                // Stored by index, because the inputs may finish in a different order from the one
                // given.
                reading->reads[index] = read;
                if (--reading->missing > 0)
                    return;
                // Looked at only when the last read is in, so with several failures the first in
                // input order is reported, whichever came first in time.
                for (const InputRead &each : reading->reads) {
                    if (!each.failure.isEmpty()) {
                        answer(generation, {{}, {}, each.failure});
                        return;
                    }
                }
                // Tested here instead of through answer(): its argument would be evaluated first,
                // and a stopped preparation would still write its folder to disk.
                if (generation == m_generation)
                    emit ready(write_batch(folder, named_molecules(inputs, reading->reads)));
            });
    }
}
