/*
 * Completes a process environment for xtb, taking the parameter folder from where the program
 * really lies.
 */
#include "calc/xtb_environment.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Measured: a 992-atom single point needs this much together with an unlimited process stack.
const QString thread_stack = u"4G"_s;

QString parameter_folder(const QString &xtb_program)
{
    // The path is empty when the program does not exist. Links are resolved first, so a bin/xtb
    // that links to /opt/xtb/bin/xtb leads to /opt/xtb/share/xtb.
    const QString program = QFileInfo(xtb_program).canonicalFilePath();
    if (program.isEmpty())
        return {};
    QDir prefix = QFileInfo(program).dir();
    if (!prefix.cdUp())
        return {};
    const QString folder = prefix.filePath(u"share/xtb"_s);
    // The folder counts when this one file is in it; otherwise XTBPATH stays unset.
    return QFileInfo::exists(folder + u"/param_gfn0-xtb.txt"_s) ? QDir::toNativeSeparators(folder)
                                                                : QString();
}

} // namespace

QProcessEnvironment xtb_environment(QProcessEnvironment environment, const QString &xtb_program)
{
    if (!environment.contains(u"XTBPATH"_s)) {
        if (const QString folder = parameter_folder(xtb_program); !folder.isEmpty())
            environment.insert(u"XTBPATH"_s, folder);
    }
    if (!environment.contains(u"OMP_STACKSIZE"_s))
        environment.insert(u"OMP_STACKSIZE"_s, thread_stack);
    return environment;
}
