#pragma once

#include "batch/batch_array.h"
#include "batch/batch_entry.h"
#include "calc/run_request.h"

#include <QDateTime>
#include <optional>

// A batch as the history keeps it: the settings every molecule ran with, and each molecule with
// its state and its run, so that a batch cut short (the window closed) can go on later.
struct BatchRecord
{
    struct Molecule
    {
        BatchMolecule molecule;
        BatchEntry::State state = BatchEntry::State::Waiting;
        std::optional<qint64> run_id;

        friend bool operator==(const Molecule &, const Molecule &) = default;
    };

    QString folder;
    RunRequest settings; // `input` empty
    int parallel = 1;
    QDateTime started;
    QList<Molecule> molecules;
    // While its molecules run as a cluster's job array.
    std::optional<BatchArray> array;

    friend bool operator==(const BatchRecord &, const BatchRecord &) = default;
};

struct StoredBatch
{
    qint64 id = 0;
    BatchRecord record;
};

// The settings as one text, and back; unknown keys are passed over.
QString settings_text(const RunRequest &settings);
RunRequest settings_of(const QString &text);

// The names of the states in the store.
QString state_key(BatchEntry::State state);
BatchEntry::State state_of_key(const QString &key);
