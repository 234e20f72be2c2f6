#pragma once

#include "batch/batch_array.h"
#include "batch/batch_entry.h"
#include "calc/run_request.h"

#include <QElapsedTimer>
#include <QObject>
#include <memory>
#include <optional>

class BatchPanel;
class BatchPlaces;
class BatchPreparation;
class BatchRun;
class RunBar;
struct RunReport;

// The window's batch: the chosen files made ready as molecules, then run with the form's
// settings (here, or as a job array on a cluster), the run bar, the page "批量" and the pane told
// as it goes. One batch at a time; it
// and the window's single calculation never run together.
class BatchController final : public QObject
{
    Q_OBJECT

public:
    BatchController(
        const BatchPlaces &places, BatchPanel &panel, RunBar &bar, QObject *parent = nullptr);
    ~BatchController() override;

    // Preparing the molecules, or running them.
    bool busy() const { return m_preparing || m_run != nullptr; }
    // The molecules of `inputs` (one file with several, or several files), each with
    // `settings`: here `parallel` at once, or as one job array on the cluster profile that
    // `settings.place` names.
    void start(const QStringList &inputs, const RunRequest &settings, int parallel);
    // Molecules already written as a batch (the conformers of a search), run as `start` runs
    // them once prepared.
    void run_prepared(const BatchPlan &plan, const RunRequest &settings, int parallel);
    // A batch cut short, from where it stood: those of `entries` that have not finished, by
    // following its job array `submitted` when it had one still running.
    void resume(const QString &folder, const QList<BatchEntry> &entries, const RunRequest &settings,
        int parallel, const std::optional<BatchArray> &submitted);
    void stop();

signals:
    void message(const QString &text);
    void busy_changed(bool busy);
    // For the history: the batch as it begins (`resumed` when it goes on from an earlier
    // start), each change of a molecule, a molecule's xtb about to start and its calculation
    // ended, and the batch's end.
    void started(const QString &folder, const QList<BatchEntry> &entries,
        const RunRequest &settings, int parallel, bool resumed);
    void entry_changed(int index, const BatchEntry &entry);
    void molecule_started(int index, const RunReport &report);
    void molecule_finished(int index, const RunReport &report);
    void array_submitted(const BatchArray &array);
    void ended(const QList<BatchEntry> &entries);

private:
    void run(const BatchPlan &plan);
    void run_entries(const QString &folder, const QList<BatchEntry> &entries, bool resumed,
        const std::optional<BatchArray> &submitted = std::nullopt);
    void show_progress();
    void finish();

    const BatchPlaces &m_places;
    BatchPanel &m_panel;
    RunBar &m_bar;
    BatchPreparation *m_preparation;
    bool m_preparing = false;
    RunRequest m_settings;
    int m_parallel = 1;
    BatchRun *m_run = nullptr; // a child while the batch runs
    QElapsedTimer m_since_start;
    int m_ran = 0; // molecules whose xtb has ended, for the pace
};
