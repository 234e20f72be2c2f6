#pragma once

#include "batch/batch_entry.h"
#include "calc/run_request.h"
#include "conformers/conformer_ensemble.h"
#include "conformers/conformer_plan.h"
#include "conformers/conformer_results.h"

#include <QObject>
#include <QTemporaryDir>
#include <memory>

class BatchController;
class ConformerGenerator;
class ConformerPanel;
class RunBar;
struct GeneratedConformers;

// A conformer search from start to ranking: Open Babel generates the conformers of the chosen
// molecule, they run as batches (GFN-FF first when asked, then the window's method, then `ohess`
// of the lowest when asked), and the optimised ones are ranked on the page "构象". Each batch is
// an ordinary one, with its progress, its page and its history.
class ConformerController final : public QObject
{
    Q_OBJECT

public:
    ConformerController(
        BatchController &batches, ConformerPanel &panel, RunBar &bar, QObject *parent = nullptr);
    ~ConformerController() override;

    bool busy() const { return m_stage != Stage::Idle; }
    // The conformers of the first molecule of `input`, with the method, solvent, charge and
    // multiplicity of `settings`, `parallel` at once here or as arrays where `settings` says.
    void start(
        const QString &input, const RunRequest &settings, const ConformerPlan &plan, int parallel);
    // Stops the generation; a batch under way is stopped by its own controller, and the search
    // ends with it.
    void stop();

signals:
    void message(const QString &text);
    void busy_changed(bool busy);
    // The ranking of a finished search, for the history of its last batch.
    void ranked(const ConformerResults &results);

private:
    enum class Stage { Idle, Generating, Preoptimising, Optimising, Frequencies };

    void generated(const GeneratedConformers &result);
    void batch_ended(const QList<BatchEntry> &entries);
    void run_stage(Stage stage, const QString &folder, const QList<Molecule> &molecules);
    void rank(const QList<BatchEntry> &entries);
    void show(const ConformerResults &results);
    void end(const QString &text);

    BatchController &m_batches;
    ConformerPanel &m_panel;
    RunBar &m_bar;
    ConformerGenerator *m_generator;
    std::unique_ptr<QTemporaryDir> m_work; // the generator's files
    Stage m_stage = Stage::Idle;
    QString m_input;
    QString m_name;
    QString m_folder; // of the first batch; later stages are folders inside it
    RunRequest m_settings;
    ConformerPlan m_plan;
    int m_parallel = 1;
    int m_generated = 0;
    QList<BatchEntry> m_optimised; // the final method's batch, once it has ended
    BatchEnsemble m_ensemble;
    QList<qsizetype> m_frequency_conformers; // which conformer each frequency molecule is
};
