// The draw button, and the watcher that takes a freshly drawn molecule as the input.
#include "drawing/molecule_watch.h"
#include "tools/obabel.h"
#include "window/drawing_bridge.h"
#include "window/file_area.h"
#include "window/velquin.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// Lets the user draw a molecule in a page and takes the resulting file as the input. A press
// starts the bridge's server if it is not yet started, sets monitor_active and begins a chain of
// single-shot timers that look through m_work_dir. The first fresh molecule goes to
// handle_drawn_molecule, which sets file_path, and the chain ends there.
constexpr int first_poll_ms = 100;
constexpr int poll_interval_ms = 1000;
} // namespace

void Velquin::add_draw_button()
{
    auto *draw_button = new QPushButton(u"绘制分子"_s);
    draw_button->setObjectName(u"draw_button"_s);
    // The cast relies on create_widgets having given drop_frame a box layout, so that method must
    // run first.
    auto *area = static_cast<QBoxLayout *>(drop_frame->layout());
    area->addSpacing(5);
    area->addWidget(draw_button, 0, Qt::AlignHCenter);
    area->addSpacing(5);
    // The button lies inside the frame that file_area watches; without this, a press could also
    // count as a click that opens the file dialog.
    file_area->exclude(draw_button);
    QObject::connect(draw_button, &QPushButton::clicked, root, [this] { open_molecule_drawer(); });
}

void Velquin::open_molecule_drawer()
{
    if (!server_started) {
        m_bridge.start_server(m_folders);
        server_started = true;
    }
    // Must be set before the timer fires, because monitor_files stops at once while it is false.
    monitor_active = true;
    QTimer::singleShot(first_poll_ms, root, [this] { monitor_files(); });
    m_bridge.open_page();
}

void Velquin::monitor_files()
{
    if (!monitor_active)
        return;
    const NewestMolecule newest = find_newest_molecule(m_work_dir);
    if (!newest.error.isEmpty()) {
        // An error does not end the watch: the next look follows after poll_interval_ms.
        output(u"ERROR: 监控文件失败: "_s + newest.error + u'\n');
    } else if (!newest.path.isEmpty() && is_fresh(newest.created, m_clock())) {
        handle_drawn_molecule(newest.path);
        monitor_active = false;
        return;
    }
    QTimer::singleShot(poll_interval_ms, root, [this] { monitor_files(); });
}

bool Velquin::handle_drawn_molecule(const QString &xyz_path)
{
    if (xyz_path.isEmpty() || !QFileInfo::exists(xyz_path))
        return false;
    file_path = xyz_path;
    const QString name = base_name(xyz_path);
    file_label->setText(u"已选择文件: "_s + name);
    show_input_structure(xyz_path);
    queue_output(u"已导入绘制的分子: "_s + name + u'\n');
    queue_output(u"提示：保存路径为Velquin.exe所在目录下molecules文件夹\n"_s);
    queue_output(u"提示：xtb输出文件名称是固定的，连续使用绘板导出结构计算请及时保存结果！\n"_s);
    update_output_once();
    return true;
}
