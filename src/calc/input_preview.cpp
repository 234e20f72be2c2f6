/*
 * Converts an input with obabel in the background and sends the structure read from the result.
 * Each call takes a number from m_wanted, and its callback reports only while that number is still
 * the latest, so an answer overtaken by convert() or drop() stays silent.
 */
#include "calc/input_preview.h"

#include "tools/captured_process.h"
#include "tools/obabel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

InputPreview::InputPreview(QObject *parent)
    : QObject(parent)
{ }

void InputPreview::convert(const QString &input)
{
    const quint64 wanted = ++m_wanted;
    if (!m_folder.isValid()) {
        emit ready(input, {std::nullopt, m_folder.errorString()});
        return;
    }
    // A name of its own for each conversion: an earlier obabel may still be writing its file.
    const QString xyz_file = m_folder.filePath(u"preview_%1.xyz"_s.arg(wanted));
    run_captured(this, u"obabel"_s, conversion_arguments(input, xyz_file), {}, m_folder.path(),
        [this, input, xyz_file, wanted](const CapturedRun &run) {
            const std::optional<QString> failure
                = conversion_failure(run, QFileInfo(xyz_file).size());
            const StructureRead read
                = failure ? StructureRead{std::nullopt, *failure} : read_structure(xyz_file);
            // Removed also when the answer is no longer wanted; the structure has been read by
            // now.
            QFile::remove(xyz_file);
            if (wanted == m_wanted)
                emit ready(input, read);
        });
}
