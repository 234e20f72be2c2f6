/*
 * Tells before a run whether a path can serve as an input, and puts the reason into words; the
 * tests look at the disk at that moment and keep nothing.
 */
#include "calc/input_file.h"

#include "tools/tr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

std::optional<InputProblem> input_problem(const QString &path)
{
    const QFileInfo info(path);
    // A missing path is no file either, so it must be told apart first.
    if (!info.exists())
        return InputProblem::Missing;
    if (!info.isFile())
        return InputProblem::NotAFile;
    // Opening is the only test that also sees access lists and the user's rights on Windows.
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return InputProblem::NotReadable;
    return std::nullopt;
}

QString input_problem_words(InputProblem problem, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (problem) {
    case InputProblem::Missing:
        return Tr::tr("文件 %1 不存在").arg(shown);
    case InputProblem::NotAFile:
        return Tr::tr("%1 不是文件").arg(shown);
    case InputProblem::NotReadable:
        return Tr::tr("文件 %1 读不出来（没有读取权限）").arg(shown);
    }
    // Reached only by a value outside the enumeration.
    return {};
}
