#include "history/history_schema.h"

#include "history/statements.h"

using namespace Qt::StringLiterals;

namespace {

// The steps in order: step N brings version N - 1 to N. A released step never changes; a change
// of the tables is a new step at the end.
const QList<QStringList> &steps()
{
    static const QList<QStringList> all{
        {
            // Times are milliseconds since 1970 (UTC); the lists read only this table.
            u"CREATE TABLE runs ("
            "  id INTEGER PRIMARY KEY,"
            "  started INTEGER NOT NULL, ended INTEGER,"
            "  outcome TEXT NOT NULL, verdict TEXT NOT NULL, exit_status INTEGER,"
            "  input_file TEXT NOT NULL, input_name TEXT NOT NULL,"
            "  formula TEXT NOT NULL, atom_count INTEGER NOT NULL,"
            "  method TEXT NOT NULL, task TEXT NOT NULL, charge TEXT NOT NULL,"
            "  multiplicity TEXT NOT NULL, solvent TEXT NOT NULL, convergence TEXT NOT NULL,"
            "  molden INTEGER NOT NULL, export_format TEXT NOT NULL,"
            "  extra_arguments TEXT NOT NULL, md_text TEXT NOT NULL,"
            "  cluster_profile TEXT NOT NULL, command TEXT NOT NULL, job_id TEXT NOT NULL,"
            "  total_energy REAL, gradient_norm REAL, homo_lumo_gap REAL,"
            "  optimisation_converged INTEGER, optimisation_cycles INTEGER,"
            "  zero_point_energy REAL, enthalpy REAL, free_energy REAL,"
            "  imaginary_count INTEGER, lowest_wavenumber REAL,"
            "  md_mean_temperature REAL, md_target_temperature REAL,"
            "  md_simulated_ps REAL, md_planned_ps REAL, wall_seconds REAL,"
            "  run_folder TEXT NOT NULL, batch_id INTEGER,"
            "  writer_mark TEXT NOT NULL)"_s,
            u"CREATE INDEX runs_by_start ON runs (started)"_s,
            u"CREATE INDEX runs_running ON runs (writer_mark) WHERE outcome = 'running'"_s,
            // The large texts apart, so that listing runs never reads them.
            u"CREATE TABLE run_texts ("
            "  run_id INTEGER PRIMARY KEY REFERENCES runs (id) ON DELETE CASCADE,"
            "  input_structure TEXT NOT NULL, optimised_structure TEXT NOT NULL,"
            "  pane BLOB NOT NULL)"_s,
            u"CREATE TABLE run_files ("
            "  run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
            "  name TEXT NOT NULL, size INTEGER NOT NULL, modified INTEGER,"
            "  PRIMARY KEY (run_id, name))"_s,
            u"CREATE TABLE cluster_profiles ("
            "  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, profile TEXT NOT NULL)"_s,
            u"CREATE TABLE followed_jobs ("
            "  id INTEGER PRIMARY KEY, job_folder TEXT NOT NULL UNIQUE, job_id TEXT NOT NULL,"
            "  input_folder TEXT NOT NULL, uploaded TEXT NOT NULL, profile TEXT NOT NULL,"
            "  run_id INTEGER REFERENCES runs (id) ON DELETE SET NULL)"_s,
            // One-time events, such as taking over the settings file's entries.
            u"CREATE TABLE store_events (name TEXT PRIMARY KEY, at INTEGER NOT NULL)"_s,
        },
        {
            // A job the user stopped: its cancel may not have reached Slurm yet.
            u"ALTER TABLE followed_jobs ADD COLUMN stop_requested INTEGER NOT NULL DEFAULT 0"_s,
        },
        {
            // A batch and its molecules, each molecule's state kept as it changes, so that a
            // batch cut short goes on where it stood. Its runs name it in runs.batch_id.
            u"CREATE TABLE batches ("
            "  id INTEGER PRIMARY KEY, folder TEXT NOT NULL, settings TEXT NOT NULL,"
            "  parallel INTEGER NOT NULL, started INTEGER NOT NULL, ended INTEGER)"_s,
            u"CREATE TABLE batch_molecules ("
            "  batch_id INTEGER NOT NULL REFERENCES batches (id) ON DELETE CASCADE,"
            "  number INTEGER NOT NULL, name TEXT NOT NULL, folder TEXT NOT NULL,"
            "  xyz_file TEXT NOT NULL, refusal TEXT NOT NULL, state TEXT NOT NULL,"
            "  run_id INTEGER REFERENCES runs (id) ON DELETE SET NULL,"
            "  PRIMARY KEY (batch_id, number))"_s,
        },
        {
            // A batch's job array on a cluster, which runs on while no window follows it: its id,
            // its job folder, how many molecules share a task, and each molecule's place in it.
            u"ALTER TABLE batches ADD COLUMN array_id TEXT"_s,
            u"ALTER TABLE batches ADD COLUMN array_folder TEXT"_s,
            u"ALTER TABLE batches ADD COLUMN array_molecules_per_task INTEGER"_s,
            u"ALTER TABLE batch_molecules ADD COLUMN array_index INTEGER"_s,
        },
        {
            // The ranking of a conformer search, with the last batch of its search.
            u"ALTER TABLE batches ADD COLUMN conformers TEXT"_s,
        },
    };
    return all;
}

} // namespace

int latest_schema_version()
{
    return int(steps().size());
}

StoreError migrate(const QSqlDatabase &db, int version)
{
    for (int step = version; step < latest_schema_version(); ++step) {
        const StoreError error = in_transaction(db, TransactionKind::Write, [&](Statements &sql) {
            // Another program may have taken the same step while this one waited for the lock.
            if (sql.single(u"PRAGMA user_version"_s).toInt() > step)
                return;
            for (const QString &statement : steps().at(step))
                sql.run(statement);
            sql.run(u"PRAGMA user_version = "_s + QString::number(step + 1));
        });
        if (error)
            return error;
    }
    return {};
}
