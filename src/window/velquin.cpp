#include "window/velquin.h"

#include "cluster/followed_job_states.h"
#include "tools/program_lookup.h"
#include "window/dialogs.h"
#include "window/output_log.h"
#include "window/placement.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize window_size{900, 700};
}

Velquin::Velquin(QWidget *root, Dialogs &dialogs, DrawingBridge &bridge,
    const ProgramFolders &folders, Clock clock)
    : root(root)
    , m_dialogs(dialogs)
    , m_bridge(bridge)
    , m_folders(folders)
    , m_clock(std::move(clock))
    , author_info(::author_info())
{
    root->setWindowTitle(QStringLiteral("Velquin"));
    root->setWindowIcon(QIcon(u":/icons/velquin.svg"_s));

    const MoleculesFolder molecules = molecules_folder(folders);
    m_work_dir = molecules.path;
    if (!molecules.ready) {
        m_dialogs.show_box(Dialogs::Box::Error, QStringLiteral("ERROR"),
            u"无法创建文件夹 "_s + QDir::toNativeSeparators(m_work_dir)
                + u"。请确认可以写入这个文件夹。"_s);
        return;
    }

    root->resize(window_size);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        root->move(centred_origin(screen->size(), window_size));

    if (!check_dependencies())
        return;

    create_widgets();
    connect_runs();
    connect_cluster();
    install_task_watch();
    add_draw_button();
    m_ready = true;
}

Velquin::~Velquin() = default;

bool Velquin::check_dependencies()
{
    bool all_found = true;
    for (const QString program : {QStringLiteral("xtb"), QStringLiteral("obabel")}) {
        if (program_on_path(program))
            continue;
        all_found = false;
        m_dialogs.show_box(Dialogs::Box::Error, QStringLiteral("ERROR"),
            u"未找到 "_s + program + u"。要不要试一下set.bat？"_s);
    }
    return all_found;
}
