#pragma once

// Run records as the window makes them, from runs of the real xtb recorded under tests/: its
// output, the structure it got and the files it wrote. The target defines VELQUIN_FIXTURES and
// VELQUIN_XTB_FIXTURES as recorded.h and xtb_output_text.h want them.
#include "calc/run_verdict.h"
#include "calc/xtb_command.h"
#include "calc/xtb_output_reader.h"
#include "calc/xtb_output_text.h"
#include "chem/formula.h"
#include "history/run_record.h"
#include "history/run_rows.h"
#include "support/recorded.h"

#include <QDir>

struct RealRun
{
    QString output; // under tests/calc/fixtures/xtb
    QString task;
    QString input; // the XYZ file xtb got
    RunEnd end;
    QString charge = QStringLiteral("0");
    QString written; // a folder of files the run wrote, under tests/fixtures; empty for none
    QString optimised; // the optimised structure's file, under tests/fixtures; empty for none
    QString md_input; // md.inp's file, under tests/fixtures; empty for none
};

inline QString xtb_input(const QString &name)
{
    return QStringLiteral(VELQUIN_XTB_FIXTURES "/inputs/") + name;
}

// The record when xtb has started.
inline RunRecord started_record(const RealRun &run, const QDateTime &started)
{
    RunRecord record;
    RecordedRequest &request = record.request;
    request.input_file = run.input;
    request.method = QStringLiteral("gfn2");
    request.task = run.task;
    request.charge = run.charge;
    request.multiplicity = QStringLiteral("1");
    request.solvent = QStringLiteral("none");
    request.convergence = QStringLiteral("normal");
    request.export_format = QStringLiteral("pdb");
    if (!run.md_input.isEmpty())
        request.md_text = QString::fromUtf8(recorded(run.md_input));
    XtbSettings settings{run.input, request.method, run.task, request.convergence, run.charge,
        request.multiplicity, request.solvent, {}, false};
    request.command = build_xtb_command(settings).arguments;
    const QByteArray structure = read_all(run.input);
    record.input_structure = QString::fromUtf8(structure);
    const Molecule molecule = read_xyz(structure).frames.value(0).molecule;
    record.formula = hill_formula(molecule);
    record.atom_count = int(molecule.atoms.size());
    record.started = started;
    record.run_folder = QFileInfo(run.input).absolutePath();
    return record;
}

// The same record when xtb has ended.
inline RunRecord ended_record(const RealRun &run, RunRecord record, const QDateTime &ended)
{
    XtbOutputReader reader;
    record.pane_text = xtb_output_text::pane_text(run.output);
    reader.feed_text(record.pane_text);
    const RunVerdict verdict = run_verdict(run.end, reader.result());
    record.outcome = recorded_outcome(verdict.outcome);
    // The verdict's words are the window's; the outcome's name stands in for them here.
    record.verdict_text = outcome_key(record.outcome);
    record.exit_status = run.end.exit_code;
    record.figures = run_figures(reader.result());
    record.ended = ended;
    if (!run.written.isEmpty()) {
        const QDir folder(recorded_path(run.written));
        record.run_folder = folder.absolutePath();
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name))
            record.files << RecordedFile{file.fileName(), file.size(), file.lastModified()};
    }
    if (!run.optimised.isEmpty())
        record.optimised_structure = QString::fromUtf8(recorded(run.optimised));
    return record;
}
