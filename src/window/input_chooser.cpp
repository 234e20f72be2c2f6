/*
 * Lets the user choose structure files and tells the rest of the window of the choice. The dialog,
 * drops and command-line paths meet in take_drop(), which sends one path to take() and more to
 * take_several(); a drawn molecule comes in through take_drawn(). An accepted choice replaces
 * m_paths and the label before any signal goes out, so a slot that asks for path() or paths() sees
 * the new choice. A refusal leaves both as they were and reports through message().
 */
#include "window/input_chooser.h"

#include "calc/input_file.h"
#include "tools/obabel.h"
#include "tools/tr.h"
#include "window/dialogs.h"
#include "window/file_area.h"
#include "window/form_widgets.h"
#include "window/session_words.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

InputChooser::InputChooser(Dialogs &dialogs, QWidget *parent)
    : QGroupBox(Tr::tr("选择文件"), parent)
    , m_dialogs(dialogs)
{
    setObjectName(u"drop_frame"_s);
    auto *area = column(this, {});
    // A keyboard user reaches the area with Tab and opens the dialog with Enter or Space.
    setFocusPolicy(Qt::StrongFocus);
    auto *open_shortcut = new QShortcut(QKeySequence::Open, this);
    // The shortcut works wherever the focus is in the window, not just on this area.
    open_shortcut->setContext(Qt::WindowShortcut);
    connect(open_shortcut, &QShortcut::activated, this, &InputChooser::open_dialog);
    auto *content_frame = new QFrame;
    m_content = content_frame;
    content_frame->setObjectName(u"drop_content"_s);
    area->addWidget(content_frame);
    auto *content = column(content_frame, {10, 20, 10, 20});
    m_file_label = new QLabel(Tr::tr("点击选择或拖放文件到这里"));
    m_file_label->setObjectName(u"file_label"_s);
    content->addSpacing(10);
    content->addWidget(m_file_label, 0, Qt::AlignHCenter);
    content->addSpacing(10);
    auto *tip_label = new QLabel(Tr::tr("obabel支持格式的都可以"));
    tip_label->setObjectName(u"tip_label"_s);
    // Changed on a copy of the label's palette, so that its other colours stay as they were.
    QPalette grey = tip_label->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    tip_label->setPalette(grey);
    content->addWidget(tip_label, 0, Qt::AlignHCenter);

    // Made before any call of add_button(), which needs it to exclude the button. The frame and
    // the labels lie over the box, so they are watched along with it.
    m_events = new FileAreaEvents(
        [this] { open_dialog(); }, [this](const QStringList &paths) { take_drop(paths); }, this);
    for (QWidget *target : {static_cast<QWidget *>(this), static_cast<QWidget *>(content_frame),
             static_cast<QWidget *>(m_file_label), static_cast<QWidget *>(tip_label)})
        m_events->watch(target);
}

void InputChooser::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so that the focus frame lies on top of the group box.
    QGroupBox::paintEvent(event);
    // A group box shows no focus of its own; the area's content gets the style's focus frame.
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // The content frame is a child of this box, so its geometry is already in the painter's
    // coordinates.
    option.rect = m_content->geometry();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void InputChooser::add_button(QWidget *button)
{
    // The cast is unchecked: it relies on the box layout that the constructor set up with
    // column().
    auto *area = static_cast<QBoxLayout *>(layout());
    area->addSpacing(5);
    area->addWidget(button, 0, Qt::AlignHCenter);
    area->addSpacing(5);
    m_events->exclude(button);
}

void InputChooser::open_dialog()
{
    const QStringList paths = m_dialogs.open_files(Tr::tr("选择分子结构文件"),
        {Tr::tr("所有支持的格式 (*.xyz *.mol *.mol2 *.pdb)"), Tr::tr("XYZ文件 (*.xyz)"),
            Tr::tr("MOL文件 (*.mol)"), Tr::tr("MOL2文件 (*.mol2)"), Tr::tr("PDB文件 (*.pdb)"),
            Tr::tr("所有文件 (*.*)")});
    // An empty list changes nothing, as take_drop() acts on one path or more.
    take_drop(paths);
}

void InputChooser::take_drop(const QStringList &paths)
{
    if (paths.size() > 1)
        take_several(paths);
    else if (paths.size() == 1)
        take(paths.constFirst());
}

void InputChooser::take_arguments(const QStringList &paths)
{
    // The dialog hands back clean absolute paths; a run later changes the current folder.
    QStringList absolute;
    // With /home/u/x as the current folder, ../a/./b.xyz becomes /home/u/a/b.xyz.
    for (const QString &path : paths)
        absolute << QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    take_drop(absolute);
}

void InputChooser::take(const QString &path)
{
    // Refused here, where the user named it, rather than by xtb's backtrace at the run.
    if (const std::optional<InputProblem> problem = input_problem(path)) {
        // One sentence serves both the box and the pane; the pane's copy alone gets a prefix and a
        // line break.
        const QString why = input_problem_words(*problem, path) + Tr::tr("，没有选中它。");
        m_dialogs.show_box(Dialogs::Box::Warning, Tr::tr("警告"), why);
        emit message(Tr::tr("警告: ") + why + u'\n');
        return;
    }
    // A single file also ends an earlier batch, since the whole list is replaced.
    m_paths = QStringList{path};
    m_file_label->setText(Tr::tr("已选择文件: ") + base_name(path));
    emit message(Tr::tr("已选择文件: ") + base_name(path) + u'\n');
    emit chosen(path);
}

void InputChooser::take_several(const QStringList &paths)
{
    QStringList usable, names;
    for (const QString &path : paths) {
        if (const std::optional<InputProblem> problem = input_problem(path)) {
            // Each refused file gets its own pane line and no box, and the loop goes on with the
            // others.
            emit message(Tr::tr("警告: ") + input_problem_words(*problem, path)
                + Tr::tr("，没有选中它。\n"));
            continue;
        }
        usable << path;
        names << base_name(path);
    }
    // A batch needs two usable files. If two of three are refused, the third goes through take()
    // and ends in `chosen`; if all are, the earlier choice stays. take_drop() cannot lead back
    // here, because it calls this method for more than one path only.
    if (usable.size() < 2)
        return take_drop(usable);
    m_paths = usable;
    // The area names the first few; the pane all of them.
    m_file_label->setText(Tr::tr("已选择 %1 个文件（批量计算）: ").arg(usable.size())
        + names.mid(0, 3).join(u", "_s) + (names.size() > 3 ? u" …"_s : QString()));
    emit message(
        Tr::tr("已选择 %1 个文件（批量计算）: ").arg(usable.size()) + names.join(u", "_s) + u'\n');
    emit several_chosen(usable);
}

bool InputChooser::take_drawn(const QString &xyz_path)
{
    // Checked before anything is changed, so the earlier choice outlives a failed export.
    // Existence is all that is asked here; input_problem() is not consulted.
    if (xyz_path.isEmpty() || !QFileInfo::exists(xyz_path))
        return false;
    m_paths = QStringList{xyz_path};
    const QString name = base_name(xyz_path);
    m_file_label->setText(Tr::tr("已选择文件: ") + name);
    // Sent ahead of the message, the other way round from take(): directly connected slots of
    // `chosen` finish before the pane gets the lines below.
    emit chosen(xyz_path);
    emit message(Tr::tr("已导入绘制的分子: ") + name
        + Tr::tr("\n提示：保存路径为Velquin.exe所在目录下molecules文件夹\n")
        + Tr::tr("提示：xtb输出文件名称是固定的，连续使用绘板导出结构计算请及时保存结果！\n")
        // The first hint names the folder of a Windows build; an install keeps them elsewhere.
        + Tr::tr("提示：这个分子实际保存在 %1\n")
              .arg(QDir::toNativeSeparators(QFileInfo(xyz_path).absolutePath())));
    return true;
}
