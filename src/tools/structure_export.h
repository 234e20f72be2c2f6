#pragma once

#include "tools/obabel.h"

// The optimised structure's file name in the run's folder, and what it is exported to.
inline constexpr auto optimised_structure = "xtbopt.xyz";
QString export_file_name(const QString &format);
QStringList export_arguments(const QString &format);

// The texts shown in the output pane for a finished export to `format`. `output_size` is the
// size of the written file: obabel reports most failures with status 0 and an empty file.
// `name_note` follows the file's name on the success line.
QString export_report(const QString &format, const CapturedRun &run, qint64 output_size,
    const QString &name_note = {});
