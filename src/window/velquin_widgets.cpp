// create_widgets: the widget tree of the main window with its default settings.
#include "window/file_area.h"
#include "window/md_default.h"
#include "window/results_panel.h"
#include "window/run_location_row.h"
#include "window/run_progress.h"
#include "window/text_area.h"
#include "window/velquin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds the main window's widgets under root, gives them their default values and connects the
// run, save and file selection actions. Small helpers make the editors and plain columns;
// create_widgets arranges them with the file area, settings, buttons and MD panel on the left and
// the tabs on the right. It fills the member pointers that the other methods use without checking,
// so it has to run before them. A run reads its settings straight from these editors, so the texts
// set here are also what the first run uses.
QComboBox *make_combo(const QStringList &choices, const QString &initial)
{
    auto *combo = new QComboBox;
    // Also gives the combo box its line edit, which install_task_watch needs: lineEdit() is null
    // for a combo box that is not editable.
    combo->setEditable(true);
    // Typed values become the setting as they are: no completion, and nothing is added to the list.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(choices);
    // Set after the entries, because adding entries to an empty combo box selects the first one;
    // the method would otherwise start as gfn0-xtb.
    combo->setCurrentText(initial);
    combo->setMinimumContentsLength(20);
    // The width follows the 20 characters above and not the longest entry, so the combo boxes come
    // out equally wide whatever their lists hold.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

QLineEdit *make_entry(const QString &initial, int width_in_characters)
{
    auto *entry = new QLineEdit(initial);
    // QLineEdit's natural width is 17 "x"; replace that by the wanted number of "0".
    const QFontMetrics metrics(entry->font());
    // What remains of the hint after the 17 "x" is the frame and margins, which are kept. With a
    // hint of 120 pixels, "x" 6 wide and "0" 7 wide, 20 characters give 120 - 102 + 140 = 158.
    entry->setFixedWidth(entry->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x')
        + width_in_characters * metrics.horizontalAdvance(u'0'));
    return entry;
}

// Screen readers and UI automation find an editor by the text of its label. Qt reports a
// combo box's current text as its name, so the description carries the label too.
void label_editor(QWidget *editor, const QString &label)
{
    editor->setAccessibleName(label);
    editor->setAccessibleDescription(label);
}

// Passing the parent installs the layout on it, so the parent must not have a layout yet. The
// spacing is 0, so gaps between items come only from explicit addSpacing calls.
QVBoxLayout *column(QWidget *parent, const QMargins &margins)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

} // namespace

void Velquin::create_widgets()
{
    auto *outer = column(root, {10, 5, 10, 5});
    // Widgets here are made without a parent. Adding them to a layout gives them to the widget
    // that holds the layout, which then deletes them.
    auto *main_frame = new QFrame;
    outer->addWidget(main_frame);
    auto *main_row = new QHBoxLayout(main_frame);
    main_row->setContentsMargins(0, 0, 0, 0);
    main_row->setSpacing(10);

    // The left column keeps its natural width; only the output area takes extra space.
    auto *left_frame = new QFrame;
    left_frame->setObjectName(QStringLiteral("left_frame"));
    left_frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    main_row->addWidget(left_frame);
    auto *left = column(left_frame, {});

    drop_frame = new QGroupBox(QStringLiteral("选择文件"));
    drop_frame->setObjectName(QStringLiteral("drop_frame"));
    left->addWidget(drop_frame);
    left->addSpacing(5);
    // add_draw_button later fetches this layout through drop_frame->layout() and appends its
    // button below drop_content.
    auto *drop_area = column(drop_frame, {});
    drop_content = new QFrame;
    drop_content->setObjectName(QStringLiteral("drop_content"));
    drop_area->addWidget(drop_content);
    auto *content = column(drop_content, {10, 20, 10, 20});
    file_label = new QLabel(QStringLiteral("点击选择或拖放文件到这里"));
    file_label->setObjectName(QStringLiteral("file_label"));
    content->addSpacing(10);
    content->addWidget(file_label, 0, Qt::AlignHCenter);
    content->addSpacing(10);
    tip_label = new QLabel(QStringLiteral("obabel支持格式的都可以"));
    tip_label->setObjectName(QStringLiteral("tip_label"));
    QPalette grey = tip_label->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    tip_label->setPalette(grey);
    content->addWidget(tip_label, 0, Qt::AlignHCenter);

    // Clicks and drops come back through these two callbacks and end in take_selection. The
    // pointer is kept because add_draw_button has to exclude its button later.
    file_area = new FileAreaEvents([this] { open_file_dialog(); },
        [this](const QStringList &paths) { handle_drop(paths); }, root);
    // The inner frame and the labels cover most of drop_frame and receive the mouse events there
    // themselves, so each is watched. The casts give the list one element type, which the loop
    // needs.
    for (QWidget *target :
        {static_cast<QWidget *>(drop_frame), static_cast<QWidget *>(drop_content),
            static_cast<QWidget *>(file_label), static_cast<QWidget *>(tip_label)})
        file_area->watch(target);

    auto *settings_frame = new QGroupBox(QStringLiteral("计算设置"));
    left->addSpacing(5);
    left->addWidget(settings_frame);
    left->addSpacing(5);
    auto *grid = new QGridLayout(settings_frame);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(5, 5, 5, 5);
    int row = 0;
    // Puts the caption and its editor in the current grid row and moves on to the next, so the
    // order of the calls is the order on screen. It captures row by reference; the calls count on
    // from 0 for the method to 9 for the run location.
    const auto add_setting = [&](const QString &label, QWidget *editor, const char *name) {
        editor->setObjectName(QString::fromLatin1(name));
        label_editor(editor, label);
        auto *caption = new QLabel(label);
        grid->addWidget(caption, row, 0, Qt::AlignLeft);
        grid->addWidget(editor, row, 1, Qt::AlignLeft);
        ++row;
    };
    method_combo = make_combo({QStringLiteral("gfn0-xtb"), QStringLiteral("gfn1-xtb"),
                                  QStringLiteral("gfn2-xtb"), QStringLiteral("gfnff")},
        QStringLiteral("gfn2-xtb"));
    add_setting(QStringLiteral("计算级别:"), method_combo, "method_combo");
    // on_task_change and run_xtb_on compare the task's text with "md", so that entry has to keep
    // this exact spelling for the MD panel and its input file to work.
    task_combo = make_combo({QStringLiteral("opt"), QStringLiteral("hess"), QStringLiteral("ohess"),
                                QStringLiteral("sp"), QStringLiteral("md")},
        QStringLiteral("opt"));
    add_setting(QStringLiteral("计算任务:"), task_combo, "task_combo");
    charge_entry = make_entry(QStringLiteral("0"), 20);
    add_setting(QStringLiteral("电荷:"), charge_entry, "charge_entry");
    spin_entry = make_entry(QStringLiteral("1"), 20);
    add_setting(QStringLiteral("自旋多重度:"), spin_entry, "spin_entry");
    solvent_combo = make_combo(
        {QStringLiteral("none"), QStringLiteral("water"), QStringLiteral("methanol"),
            QStringLiteral("ethanol"), QStringLiteral("acetone"), QStringLiteral("dmso")},
        QStringLiteral("none"));
    add_setting(QStringLiteral("溶剂:"), solvent_combo, "solvent_combo");
    convergence_combo = make_combo(
        {QStringLiteral("crude"), QStringLiteral("sloppy"), QStringLiteral("normal"),
            QStringLiteral("tight"), QStringLiteral("vtight"), QStringLiteral("extreme")},
        QStringLiteral("normal"));
    add_setting(QStringLiteral("收敛标准(opt&ohess):"), convergence_combo, "convergence_combo");
    molden_check = new QCheckBox(QStringLiteral("输出Molden文件"));
    molden_check->setObjectName(QStringLiteral("molden_check"));
    // The check box carries its own text and spans both columns, so it bypasses add_setting. It
    // must still advance the row: it takes row 6, and the export format follows in row 7.
    grid->addWidget(molden_check, row++, 0, 1, 2, Qt::AlignLeft);
    export_combo
        = make_combo({QStringLiteral("xyz"), QStringLiteral("mol"), QStringLiteral("mol2"),
                         QStringLiteral("sdf"), QStringLiteral("gjf"), QStringLiteral("com")},
            QStringLiteral("xyz"));
    // export_structure treats "xyz" as nothing to convert, so with this default a successful run
    // completes without an export step.
    add_setting(QStringLiteral("导出格式:"), export_combo, "export_combo");
    custom_entry = make_entry(QString(), 25);
    add_setting(QStringLiteral("自定义参数:"), custom_entry, "custom_entry");
    // Its box has no profiles from here; connect_cluster loads them and fills it through
    // show_profiles.
    run_location = new RunLocationRow;
    add_setting(QStringLiteral("运行位置:"), run_location, "run_location");

    auto *button_frame = new QFrame;
    left->addSpacing(10);
    left->addWidget(button_frame);
    left->addSpacing(10);
    auto *buttons = new QHBoxLayout(button_frame);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    run_button = new QPushButton(QStringLiteral("运行计算"));
    run_button->setObjectName(QStringLiteral("run_button"));
    buttons->addSpacing(5);
    buttons->addWidget(run_button);
    status_label = new QLabel(QStringLiteral("等待任务..."));
    status_label->setObjectName(QStringLiteral("status_label"));
    buttons->addWidget(status_label);
    run_progress = new RunProgress;
    run_progress->setObjectName(QStringLiteral("run_progress"));
    // The progress takes the rest of the row while it shows; the stretch holds it otherwise.
    buttons->addWidget(run_progress, 1);
    buttons->addStretch();
    // Offered only while jobs of earlier sessions wait on a cluster.
    fetch_button = new QPushButton(QStringLiteral("取回集群作业结果"));
    fetch_button->setObjectName(QStringLiteral("fetch_button"));
    // update_fetch_button decides from then on whether it shows, as jobs are taken up or finished.
    fetch_button->hide();
    buttons->addWidget(fetch_button);

    // The MD panel belongs under the button row; it stays out of sight until the task is md.
    md_frame = new QGroupBox(QStringLiteral("MD 输入参数"));
    md_frame->setObjectName(QStringLiteral("md_frame"));
    // Matches the default task, opt. Later changes of the task show or hide the panel in
    // on_task_change.
    md_frame->hide();
    auto *md_layout = column(md_frame, {5, 5, 5, 5});
    md_text = new TextArea(40, 15);
    md_text->setObjectName(QStringLiteral("md_text"));
    label_editor(md_text, QStringLiteral("MD 输入参数"));
    md_layout->addWidget(md_text);
    // Only kept here, while the editor stays empty. on_task_change copies it into md_text each
    // time it runs with the task at md, which replaces any edits made there.
    default_md_inp = default_md_input();
    left->addSpacing(5);
    left->addWidget(md_frame);
    // Takes up the spare height, so the groups above stay together at the top, with or without the
    // MD panel.
    left->addStretch(1);

    // xtb's output and the results share the right column as tabs; the output shows first and
    // nothing but the user's own choice hides it.
    result_tabs = new QTabWidget;
    result_tabs->setObjectName(QStringLiteral("result_tabs"));
    main_row->addWidget(result_tabs, 1);
    auto *output_frame = new QWidget;
    output_frame->setObjectName(QStringLiteral("output_frame"));
    // QTabWidget makes the first tab added the current one, so the output must be added before the
    // results.
    result_tabs->addTab(output_frame, QStringLiteral("计算输出"));
    auto *output_column = column(output_frame, {5, 5, 5, 0});
    output_text = new TextArea(50, 40);
    output_text->setObjectName(QStringLiteral("output_text"));
    output_text->setAccessibleName(QStringLiteral("计算输出"));
    output_column->addWidget(output_text, 1);
    auto *save_button = new QPushButton(QStringLiteral("保存日志"));
    save_button->setObjectName(QStringLiteral("save_button"));
    output_column->addSpacing(5);
    output_column->addWidget(save_button, 0, Qt::AlignHCenter);
    output_column->addSpacing(5);

    results = new ResultsPanel(m_dialogs);
    results->setObjectName(QStringLiteral("results"));
    // begin_results and end_results find this tab again with indexOf(results) to change its title,
    // so the panel itself has to be the tab's page.
    result_tabs->addTab(results, QStringLiteral("结果"));

    // One button both starts and stops: on_run_button chooses by the run state at the moment of
    // the click. With root as the context, the connection ends when root is destroyed.
    QObject::connect(run_button, &QPushButton::clicked, root, [this] { on_run_button(); });
    QObject::connect(save_button, &QPushButton::clicked, root, [this] { save_log(); });
    // An offered file takes the same path as one from the dialog, so the label, the pane and the
    // shown structure change with it.
    QObject::connect(results, &ResultsPanel::input_offered, root,
        [this](const QString &path) { take_selection(path); });
}
