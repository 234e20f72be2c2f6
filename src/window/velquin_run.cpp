// Starting, following, finishing and stopping a calculation.
#include "calc/md_input.h"
#include "calc/xtb_command.h"
#include "calc/xtb_run.h"
#include "tools/structure_export.h"
#include "window/dialogs.h"
#include "window/velquin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

void Velquin::run_calculation()
{
    if (file_path.isEmpty()) {
        show_error(u"请先选择文件"_s);
        return;
    }

    QString xyz_file = file_path;
    if (!file_path.toLower().endsWith(u".xyz"_s)) {
        status_label->setText(u"正在转换文件格式..."_s);
        output(u"正在转换文件格式...\n"_s);
        const std::optional<QString> converted = convert_to_xyz(file_path);
        if (!converted) {
            status_label->setText(u"转换失败"_s);
            return;
        }
        xyz_file = *converted;
    }

    const QString task_text = task();
    if (task_text != u"md"_s) {
        output_text->clear();
        output_queue.clear();
    }

    const XtbCommand command = build_xtb_command({
        .xyz_file = xyz_file,
        .method = method_combo->currentText(),
        .task = task_text,
        .convergence = convergence_combo->currentText(),
        .charge = charge_entry->text(),
        .spin = spin_entry->text(),
        .solvent = solvent_combo->currentText(),
        .custom_params = custom_entry->text(),
        .molden = molden_check->isChecked(),
    });
    if (command.end == CommandEnd::UnknownMethod) {
        output(u"ERROR：Quibbard知道他发明了这种gfn方法吗？\n"_s);
        show_error(u"Quibbard知道他发明了这种gfn方法吗？"_s);
        return;
    }
    if (task_text == u"md"_s) {
        const MdInputWrite written
            = write_md_input(QFileInfo(xyz_file).path(), md_text->toPlainText());
        if (!written.error.isEmpty()) {
            const QString message = u"保存MD参数文件失败："_s + written.error + u'\n';
            output(message);
            show_error(message);
            return;
        }
        output(u"已生成MD参数文件: "_s + written.path + u'\n');
    }
    if (command.end == CommandEnd::SpinNotWhole) {
        output(u"自旋多重度必须是整数，计算未开始。\n"_s);
        return;
    }
    if (command.end == CommandEnd::CustomNotSplittable) {
        output(u"自定义参数无法拆分（引号没有配对，或以反斜杠结尾），计算未开始。\n"_s);
        return;
    }

    output(u"运行命令: "_s + command.arguments.join(u' ') + u'\n');
    status_label->setText(u"计算进行中..."_s);
    set_run_button(RunButton::Stop);
    start_run(command.arguments, xyz_file);
}

void Velquin::start_run(const QStringList &command, const QString &xyz_file)
{
    auto *run = new XtbRun(command, xyz_file, root);
    process = run;
    // A stopped run may still be draining when the next one starts: whatever it delivers after
    // that belongs to no run on screen and is dropped.
    QObject::connect(run, &XtbRun::lines, root, [this, run](const QString &text) {
        if (process != run)
            return;
        queue_output(text);
        update_output_once();
    });
    QObject::connect(
        run, &XtbRun::ended, root, [this, run](const RunEnd &end) { on_run_ended(run, end); });
    run->start();
}

void Velquin::on_run_ended(XtbRun *run, const RunEnd &end)
{
    run->deleteLater();
    if (process != run)
        return;

    if (end.kind == RunEnd::Kind::Failed) {
        output(u"计算失败：\n"_s + end.failure + u'\n' + author_info);
        show_error(u"计算失败：\n"_s + end.failure);
        status_label->setText(u"计算失败"_s);
        finish_run();
    } else if (end.exit_code == 0) {
        output(u"\n计算完成！\n"_s + author_info);
        export_structure();
    } else {
        if (!end.stop_requested) {
            output(u"\nERROR: xtb 异常退出，退出码 "_s + QString::number(end.exit_code) + u'\n');
            status_label->setText(u"计算失败"_s);
        }
        finish_run();
    }
}

void Velquin::export_structure()
{
    // The format as the window shows it now: the user may have changed it during the run.
    const QString format = export_combo->currentText();
    if (format == u"xyz"_s) {
        complete_run();
        return;
    }
    if (!QFileInfo::exists(QString::fromLatin1(optimised_structure))) {
        output(u"\nERROR: 找不到优化后的结构文件 "_s + QString::fromLatin1(optimised_structure)
            + u'\n');
        complete_run();
        return;
    }
    auto *exporting = new StructureExport(format, root);
    QObject::connect(
        exporting, &StructureExport::finished, root, [this, exporting](const QString &report) {
            exporting->deleteLater();
            output(report);
            complete_run();
        });
    exporting->start();
}

void Velquin::complete_run()
{
    status_label->setText(u"计算完成"_s);
    finish_run();
}

void Velquin::finish_run()
{
    process = nullptr;
    set_run_button(RunButton::Run);
}

void Velquin::stop_calculation()
{
    XtbRun *run = process;
    if (!run || !run->child_running()) {
        m_dialogs.show_box(Dialogs::Box::Information, u"信息"_s, u"没有正在运行的计算。"_s);
        return;
    }
    run->stop();
    output(u"已刹车！\n"_s);
    status_label->setText(u"计算已停止"_s);
    set_run_button(RunButton::Run);
}

void Velquin::set_run_button(RunButton state)
{
    m_run_button_state = state;
    run_button->setText(state == RunButton::Run ? u"运行计算"_s : u"停止计算"_s);
}

void Velquin::on_run_button()
{
    if (m_run_button_state == RunButton::Run)
        run_calculation();
    else
        stop_calculation();
}
