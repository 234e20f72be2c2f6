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

signals:
    void ready(const BatchPlan &plan);

private:
    void prepare(const QStringList &inputs);

    ConversionQueue *m_queue;
    std::chrono::milliseconds m_molecule_time_limit;
};
