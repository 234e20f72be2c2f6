// Starting, following, finishing and stopping a calculation.
#include "calc/md_input.h"
#include "calc/run_results.h"
#include "calc/run_verdict.h"
#include "calc/structure_check.h"
#include "calc/xtb_command.h"
#include "calc/xtb_environment.h"
#include "cluster/followed_job_states.h"
#include "tools/obabel.h"
#include "tools/structure_export.h"
#include "window/dialogs.h"
#include "window/results_panel.h"
#include "window/run_progress.h"
#include "window/velquin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {
// The GFN-FF topology xtb writes into its folder and reads back from there.
const QString gfnff_topology = u"gfnff_topo"_s;
} // namespace

void Velquin::connect_runs()
{
    QObject::connect(&m_runs, &RunControl::converted, &m_runs,
        [this](const CapturedRun &run) { on_converted(run); });
    QObject::connect(&m_runs, &RunControl::lines, &m_runs,
        [this](const QString &text) { show_run_lines(text); });
    QObject::connect(&m_runs, &RunControl::xtb_ended, &m_runs,
        [this](const RunEnd &end, const XtbResult &result) { on_xtb_ended(end, result); });
    QObject::connect(&m_runs, &RunControl::progress, &m_runs,
        [this](const XtbEvent &event) { on_progress(event); });
    QObject::connect(&m_trajectory, &TrajectoryFollow::frames, &m_runs,
        [this](const QList<XyzFrame> &frames, int first_index, const QString &path) {
            results->on_md_frames(frames, first_index, path);
            run_progress->on_md_frame(first_index + int(frames.size()) - 1);
        });
    QObject::connect(&m_runs, &RunControl::exported, &m_runs, [this](const QString &report) {
        output(report);
        complete_run();
    });
}

void Velquin::run_calculation()
{
    const RunState state = m_runs.state();
    if (state != RunState::Idle && state != RunState::Stopping)
        return; // a calculation is under way; the button does not offer a run now
    if (file_path.isEmpty()) {
        show_error(u"请先选择文件"_s);
        return;
    }
    // The list of earlier sessions' jobs belongs to the start-up; a run's pane is its own.
    m_job_states.reset();
    if (file_path.toLower().endsWith(u".xyz"_s)) {
        run_xtb_on(file_path);
        return;
    }
    status_label->setText(u"正在转换文件格式..."_s);
    output(u"正在转换文件格式...\n"_s);
    m_converting = file_path;
    m_runs.convert(file_path, converted_xyz_path(file_path));
    update_run_button();
}

void Velquin::on_converted(const CapturedRun &run)
{
    const QString xyz_file = converted_xyz_path(m_converting);
    if (!report_conversion(run, xyz_file)) {
        status_label->setText(u"转换失败"_s);
        finish_run();
        return;
    }
    run_xtb_on(xyz_file);
}

void Velquin::run_xtb_on(const QString &xyz_file)
{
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
    // Every early end gives the button back. After a conversion the status would still say
    // that one is going on.
    const auto refuse = [this](const QString &line) {
        if (!line.isEmpty())
            output(line);
        if (m_runs.state() == RunState::Converting)
            status_label->setText(u"计算未开始"_s);
        finish_run();
    };
    if (command.end == CommandEnd::UnknownMethod) {
        output(u"ERROR：Quibbard知道他发明了这种gfn方法吗？\n"_s);
        show_error(u"Quibbard知道他发明了这种gfn方法吗？"_s);
        return refuse({});
    }
    const QString folder = QFileInfo(xyz_file).path();
    if (task_text == u"md"_s) {
        const MdInputWrite written = write_md_input(folder, md_text->toPlainText());
        if (!written.error.isEmpty()) {
            const QString message = u"保存MD参数文件失败："_s + written.error + u'\n';
            output(message);
            show_error(message);
            return refuse({});
        }
        output(u"已生成MD参数文件: "_s + written.path + u'\n');
    }
    if (command.end == CommandEnd::SpinNotWhole)
        return refuse(u"自旋多重度必须是整数，计算未开始。\n"_s);
    if (command.end == CommandEnd::CustomNotSplittable)
        return refuse(u"自定义参数无法拆分（引号没有配对，或以反斜杠结尾），计算未开始。\n"_s);
    // A file that cannot be opened is left to the run, which reports why.
    if (QFile file(xyz_file); file.open(QIODevice::ReadOnly)) {
        const QString refusal
            = check_structure(file.readAll(), base_name(xyz_file), command.arguments);
        if (!refusal.isEmpty())
            return refuse(refusal);
    }

    // xtb reads a GFN-FF topology left in its folder whenever the atom count matches, even
    // one written for another molecule, and then computes that molecule's bonds.
    if (command.arguments.contains(u"--gfnff"_s)) {
        const QString topology = QDir(folder).filePath(gfnff_topology);
        if (QFileInfo::exists(topology) && QFile::remove(topology))
            output(u"已删除旧的 gfnff_topo，xtb 会为这个分子重新生成拓扑。\n"_s);
    }

    output(u"运行命令: "_s + command.arguments.join(u' ') + u'\n');
    status_label->setText(u"计算进行中..."_s);
    m_run_files = RunFiles(folder, run_result_files());
    m_run_folder = folder;
    begin_results(xyz_file);
    if (const std::optional<ClusterProfile> profile = chosen_profile()) {
        output(u"提交到集群：%1\n"_s.arg(profile->name));
        m_runs.start_cluster(*profile, command.arguments, xyz_file);
    } else {
        m_runs.start_xtb(command.arguments, xyz_file,
            xtb_environment(QProcessEnvironment::systemEnvironment(),
                QStandardPaths::findExecutable(u"xtb"_s)));
    }
    update_run_button();
}

void Velquin::on_xtb_ended(const RunEnd &end, const XtbResult &result)
{
    m_verdict = run_verdict(end, result);
    status_label->setText(m_verdict.status);
    end_results(result);
    if (end.kind == RunEnd::Kind::Failed) {
        output(m_verdict.pane + author_info);
        show_error(u"计算失败：\n"_s + end.failure);
        finish_run();
    } else if (end.exit_code == 0) {
        output(m_verdict.pane + author_info);
        export_structure();
    } else {
        output(m_verdict.pane);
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
    // Only this run's structure is its result: an earlier run's file may lie in the folder.
    if (!m_run_files.written(QString::fromLatin1(optimised_structure))) {
        output(u"\nERROR: 找不到优化后的结构文件 "_s + QString::fromLatin1(optimised_structure)
            + u'\n');
        complete_run();
        return;
    }
    m_runs.export_structure(format, m_verdict.export_note);
    update_run_button();
}

void Velquin::complete_run()
{
    status_label->setText(m_verdict.status);
    finish_run();
}

void Velquin::finish_run()
{
    m_runs.finish();
    if (m_runs.state() == RunState::Idle && !m_jobs_to_take_up.isEmpty())
        take_up_next_job();
    else
        update_run_button();
}

void Velquin::stop_calculation()
{
    if (!m_runs.stop()) {
        m_dialogs.show_box(Dialogs::Box::Information, u"信息"_s, u"没有正在运行的计算。"_s);
        return;
    }
    // A stop ends the taking up of earlier jobs too: the rest stay followed.
    m_jobs_to_take_up.clear();
    output(u"已刹车！\n"_s);
    status_label->setText(u"计算已停止"_s);
    update_run_button();
    // The stopped xtb's exit status comes later and changes nothing of this verdict.
    m_verdict = run_verdict({RunEnd::Kind::Exited, -1, true, {}}, m_runs.result());
    end_results(m_runs.result());
}

void Velquin::on_progress(const XtbEvent &event)
{
    results->on_event(event);
    run_progress->on_event(event);
    // xtb begins xtb.trj anew right before it states the MD's settings, so from here on the
    // file is this run's.
    if (std::holds_alternative<MdSetup>(event))
        m_trajectory.start(QDir(m_run_folder).filePath(u"xtb.trj"_s));
}

void Velquin::begin_results(const QString &xyz_file)
{
    show_input_structure(xyz_file);
    results->begin_run();
    run_progress->begin();
    result_tabs->setTabText(result_tabs->indexOf(results), u"结果"_s);
}

void Velquin::end_results(const XtbResult &result)
{
    m_trajectory.finish();
    run_progress->finish();
    results->show_result(m_verdict, result, read_run_results(m_run_folder, m_run_files));
    result_tabs->setTabText(result_tabs->indexOf(results), u"结果 · "_s + m_verdict.headline);
}

void Velquin::update_run_button()
{
    const RunState state = m_runs.state();
    const bool stops = state == RunState::Running || state == RunState::Exporting;
    run_button->setText(stops ? u"停止计算"_s : u"运行计算"_s);
    // The conversion cannot be stopped, and a second press must not start another.
    run_button->setEnabled(state != RunState::Converting);
    update_fetch_button();
}

void Velquin::on_run_button()
{
    const RunState state = m_runs.state();
    if (state == RunState::Running || state == RunState::Exporting)
        stop_calculation();
    else
        run_calculation();
}
