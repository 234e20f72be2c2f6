#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <chrono>
#include <string>

// A request body larger than this is refused unread.
constexpr qsizetype max_export_body = 1024 * 1024;
// Ample for one molecule; a SMILES text that keeps obabel busy longer is given up.
constexpr std::chrono::milliseconds obabel_time_limit{60'000};
// The start of obabel's error output that an answer and the log carry.
constexpr qsizetype max_obabel_error_text = 16 * 1024;

// The outcome of one export: on success the XYZ file's absolute path in the platform's form, on
// failure a description for the user.
struct ExportResult
{
    bool success = false;
    QString xyz_path;
    QString message;
};

// The files of one export in `work_dir`. `n` keeps exports of the same second apart: 0 gives the
// plain names "temp_<seconds>.smi" and "molecule_<seconds>.xyz", n > 0 adds "_<n>" to the stem.
// obabel writes to `obabel_output`, a name the watcher does not take, until the result is known.
struct ExportFiles
{
    QString smiles_file;
    QString obabel_output;
    QString xyz_file;
};
ExportFiles export_files(const QString &work_dir, qint64 seconds, int n);

// The arguments after "obabel" that build 3D coordinates for the SMILES file.
QStringList gen3d_arguments(const ExportFiles &files);

// Turns a posted body into an XYZ file in `work_dir`, named from `seconds` (taken once by the
// caller before anything is written). Nothing is written unless the body holds one SMILES text of
// one line. Success needs obabel's exit status within `time_limit` to be 0 and its file to be one
// whole XYZ record; only then is the file given its "molecule_" name. A failure removes the
// temporary files it wrote.
ExportResult export_smiles(QByteArrayView content_type, QByteArrayView body,
    const QString &work_dir, qint64 seconds,
    std::chrono::milliseconds time_limit = obabel_time_limit);

// The failure of a body over `max_export_body` bytes, for which nothing is written.
ExportResult body_too_large();

// The JSON answer body of an export.
std::string answer_body(const ExportResult &result);
