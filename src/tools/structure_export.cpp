/*
 * Builds the file name and arguments for converting the optimised structure, and sorts the
 * finished run into one of four outcomes.
 */
#include "tools/structure_export.h"

#include "calc/xtb_files.h"
#include "tools/obabel.h"

using namespace Qt::StringLiterals;

namespace {

QString with_plain_line_ends(QString text)
{
    // Pairs go first: replacing each \r earlier would turn one \r\n into two line ends.
    return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

} // namespace

QString export_file_name(const QString &format)
{
    return u"xtbopt."_s + format;
}

QStringList export_arguments(const QString &format)
{
    return {xtb_files::optimised_structure, u"-O"_s, export_file_name(format)};
}

ExportOutcome export_outcome(
    const QString &format, const CapturedRun &run, qint64 output_size, bool not_converged)
{
    ExportOutcome outcome{ExportOutcome::Kind::Exported, format, {}, not_converged};
    if (!run.start_error.isEmpty()) {
        outcome.kind = ExportOutcome::Kind::NotStarted;
        outcome.details = run.start_error;
        return outcome;
    }
    const auto out = decode_locale_text(run.standard_output);
    const auto err = decode_locale_text(run.error_output);
    // Both streams must decode, even when the program succeeded and only its standard output would
    // be kept.
    if (!out || !err) {
        outcome.kind = ExportOutcome::Kind::NotText;
        return outcome;
    }
    // Status 0 with an empty file falls through to Failed.
    if (!run.crashed && run.exit_code == 0 && output_size > 0) {
        outcome.details = with_plain_line_ends(*out);
        return outcome;
    }
    outcome.kind = ExportOutcome::Kind::Failed;
    outcome.details = with_plain_line_ends(*err);
    return outcome;
}
