#include "calc/input_file.h"

#include <QFile>
#include <QFileInfo>

std::optional<InputProblem> input_problem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return InputProblem::Missing;
    if (!info.isFile())
        return InputProblem::NotAFile;
    // Opening is the only test that also sees access lists and the user's rights on Windows.
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return InputProblem::NotReadable;
    return std::nullopt;
}
