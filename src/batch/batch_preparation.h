#pragma once

#include "batch/batch_plan.h"

#include <QObject>
#include <QStringList>
#include <chrono>

class ConversionQueue;

// Turns the structure files a chemist gives for a batch into one XYZ file per molecule, each in
// a folder of its own in a new batch folder, ready to run one calculation each. obabel runs as
// programs of their own, a few at once, so that a thousand SMILES never hold up the window.
class BatchPreparation final : public QObject
{
    Q_OBJECT

public:
    // Building one molecule (from SMILES in 3D) is given up after `molecule_time_limit`.
    explicit BatchPreparation(QObject *parent = nullptr,
        std::chrono::milliseconds molecule_time_limit = std::chrono::minutes(2));

    // Starts preparing `inputs`, one file with several molecules or several files; answers once
    // through `ready`, through the event loop, never inside the call.
    void start(const QStringList &inputs);
    // Gives up the preparation under way: its obabel runs end, nothing is written and `ready`
    // does not come.
    void stop();

signals:
    void ready(const BatchPlan &plan);

private:
    void prepare(const QStringList &inputs, quint64 generation);
    void answer(quint64 generation, const BatchPlan &plan);

    ConversionQueue *m_queue;
    quint64 m_generation = 0; // of the preparation under way; a stop begins a new one
    std::chrono::milliseconds m_molecule_time_limit;
};
