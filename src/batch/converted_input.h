#pragma once

#include "batch/conversion_queue.h"
#include "batch/input_molecules.h"

#include <QByteArray>
#include <QString>
#include <chrono>

// Converts the molecules of a structure file of `format` (its extension in lower case, as obabel
// names formats) to XYZ with one obabel for the whole file. obabel passes over a record it cannot
// read, or stops there, without saying which: when an SD or MOL2 file holds more records than
// obabel converted, each record is converted again on its own (given up after `time_limit`),
// so that each molecule keeps its own name and a bad one is refused alone.
// `shown_path` names the file in the failure. Answers through `done`.
void read_converted_input(const QByteArray &bytes, const QString &format, const QString &shown_path,
    ConversionQueue &queue, std::chrono::milliseconds time_limit, InputDone done);
