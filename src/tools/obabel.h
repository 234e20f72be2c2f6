#pragma once

#include "tools/captured_run.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Where the XYZ file converted from `input_file` goes: beside it, named after its base name
// without the last extension, followed by "_converted.xyz".
QString converted_xyz_path(const QString &input_file);

// The base name of a path text: the part after its last path separator.
QString base_name(const QString &path);

// "obabel" is run by name from the search path with these arguments.
QStringList conversion_arguments(const QString &input_file, const QString &output_file);

// Text captured from obabel, decoded in the platform's default encoding; no text when the bytes
// are not valid in that encoding.
std::optional<QString> decode_locale_text(const QByteArray &bytes);

// Why a conversion to XYZ failed, or nothing when it succeeded. obabel reports most failures
// ("0 molecules converted") with status 0 and an empty file, so `output_size` counts too.
std::optional<QString> conversion_failure(const CapturedRun &run, qint64 output_size);
