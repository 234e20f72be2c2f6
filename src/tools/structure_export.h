#pragma once

#include "tools/captured_run.h"

#include <QStringList>

// What the optimised structure is exported to, in the run's folder.
QString export_file_name(const QString &format);
QStringList export_arguments(const QString &format);

// How an export to `format` went, as a value for the pane's words.
struct ExportOutcome
{
    enum class Kind {
        Exported,
        Failed, // obabel ran and failed (most failures end with status 0 and an empty file)
        NotStarted, // `details`: the system's reason
        NotText, // obabel's output could not be decoded
    };
    Kind kind = Kind::Exported;
    QString format;
    QString details; // Exported: obabel's output; Failed: its error output; NotStarted: why
    bool not_converged = false; // the exported structure is the last step of an optimisation

    bool operator==(const ExportOutcome &) const = default;
};

// The outcome of the finished export run `run` to `format`; `output_size` is the size of the
// written file.
ExportOutcome export_outcome(
    const QString &format, const CapturedRun &run, qint64 output_size, bool not_converged);
