#include "window/velquin.h"

#include "tools/program_lookup.h"
#include "window/dialogs.h"
#include "window/output_log.h"
#include "window/placement.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize window_size{900, 700};
}

Velquin::Velquin(QWidget *root, Dialogs &dialogs, DrawingBridge &bridge,
    const QString &executable_dir, Clock clock)
    : root(root)
    , m_dialogs(dialogs)
    , m_bridge(bridge)
    , m_executable_dir(executable_dir)
    , m_clock(std::move(clock))
    , author_info(::author_info())
{
    root->setWindowTitle(QStringLiteral("Velquin"));

    m_work_dir = QDir(executable_dir).absoluteFilePath(QStringLiteral("molecules"));
    if (!QDir().mkpath(m_work_dir)) {
        m_dialogs.show_box(Dialogs::Box::Error, QStringLiteral("ERROR"),
            u"无法创建文件夹 "_s + QDir::toNativeSeparators(m_work_dir)
                + u"。请把程序放到可以写入的文件夹里再试。"_s);
        return;
    }

    root->resize(window_size);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        root->move(centred_origin(screen->size(), window_size));

    if (!check_dependencies())
        return;

    create_widgets();
    connect_runs();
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
