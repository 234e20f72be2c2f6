/*
 * Reports through error boxes what the program needs at its start and does not find, and returns
 * the result for the caller to act on.
 */
#include "window/startup_checks.h"

#include "tools/program_lookup.h"
#include "tools/tr.h"
#include "window/dialogs.h"

#include <QDir>

using namespace Qt::StringLiterals;

bool programs_found(Dialogs &dialogs)
{
    bool all_found = true;
    // Goes on after a miss, so two missing programs give two boxes.
    for (const QString &program : {u"xtb"_s, u"obabel"_s}) {
        if (program_on_path(program))
            continue;
        all_found = false;
        dialogs.show_box(Dialogs::Box::Error, u"ERROR"_s,
            Tr::tr("未找到 %1。要不要试一下set.bat？").arg(program));
    }
    return all_found;
}

bool molecules_folder_ready(Dialogs &dialogs, const QString &path, bool ready)
{
    if (!ready) {
        dialogs.show_box(Dialogs::Box::Error, u"ERROR"_s,
            Tr::tr("无法创建文件夹 %1。请确认可以写入这个文件夹。")
                .arg(QDir::toNativeSeparators(path)));
    }
    return ready;
}
