#include "window/verdict_words.h"

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

QString warning_text(const XtbWarning &warning, const XtbResult &result)
{
    switch (warning.kind) {
    case XtbWarning::Kind::IgnoredInput:
        return u"xtb 忽略了一项输入："_s + warning.detail;
    case XtbWarning::Kind::IncompleteOptimisation:
        return u"结构没有优化好就计算了频率（RMS 梯度 "_s + warning.detail
            + u"）：频率和热力学数据不可靠，请先优化结构或改用 ohess。"_s;
    case XtbWarning::Kind::RuntimeError:
        return u"xtb 运行中报错，结果可能不可信："_s + warning.detail;
    case XtbWarning::Kind::MdUnstable:
        return u"分子动力学失稳，xtb 提前结束了模拟：轨迹和平均值不可信，可减小步长或打开 SHAKE。"_s;
    case XtbWarning::Kind::ThermostatMissed:
        if (result.md_mean_temperature && result.md_setup) {
            return u"MD 的平均温度 "_s + QString::number(*result.md_mean_temperature, 'f', 1)
                + u" K 偏离设定的 "_s + QString::number(result.md_setup->temperature)
                + u" K 超过 2%：体系没有达到设定温度。"_s;
        }
        return u"MD 的平均温度偏离设定温度超过 2%：体系没有达到设定温度。"_s;
    }
    return {};
}

// The signal's name and what it usually means, for the signals a crashed or killed xtb gets.
QString signal_text(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return u"xtb 被信号 SIGSEGV（段错误）终止：这通常是栈空间不够，分子越大越容易出现。"_s;
    case SIGABRT:
        return u"xtb 被信号 SIGABRT（异常中止）终止。"_s;
    case SIGFPE:
        return u"xtb 被信号 SIGFPE（算术错误）终止。"_s;
    case SIGILL:
        return u"xtb 被信号 SIGILL（非法指令）终止：这台电脑的处理器可能不支持这个 xtb 的指令集。"_s;
    case SIGTERM:
        return u"xtb 被信号 SIGTERM 终止：有别的程序要求它结束。"_s;
    case SIGINT:
        return u"xtb 被信号 SIGINT（中断）终止。"_s;
#ifdef SIGKILL
    case SIGKILL:
        return u"xtb 被信号 SIGKILL 强制终止：常见原因是内存不够，被系统结束。"_s;
#endif
#ifdef SIGBUS
    case SIGBUS:
        return u"xtb 被信号 SIGBUS（总线错误）终止。"_s;
#endif
    default:
        return u"xtb 被信号 "_s + QString::number(signal) + u" 终止。"_s;
    }
}

QString lines_of(const QString &prefix, const QStringList &notes)
{
    QString text;
    for (const QString &note : notes)
        text += prefix + note + u'\n';
    return text;
}

QStringList warning_notes(const XtbResult &result)
{
    QStringList notes;
    for (const XtbWarning &warning : result.warnings)
        notes << warning_text(warning, result);
    return notes;
}

VerdictWords completed(const XtbResult &result)
{
    VerdictWords words;
    const bool not_converged = result.optimisation == XtbResult::Optimisation::NotConverged;
    const int imaginary = result.imaginary_count.value_or(0);
    if (not_converged)
        words.notes << u"几何优化未收敛：xtbopt.xyz 是最后一步的结构，不是优化好的结构。"_s;
    words.notes << warning_notes(result);
    if (imaginary > 0) {
        words.notes << u"有 "_s + QString::number(imaginary) + u" 个虚频（最低 "_s
                + QString::number(result.lowest_frequency.value_or(0), 'f', 2)
                + u" cm⁻¹）：结构不是极小点。"_s;
    }
    words.pane = lines_of(u"WARNING: "_s, words.notes) + u"\n计算完成！\n"_s;
    if (not_converged) {
        words.status = u"计算完成（未收敛）"_s;
        words.headline = words.status;
        words.export_note = u"（未收敛）"_s;
        return words;
    }
    words.status = u"计算完成"_s;
    if (imaginary > 0)
        words.headline = u"计算完成（有虚频）"_s;
    else if (!words.notes.isEmpty())
        words.headline = u"计算完成（有警告）"_s;
    else
        words.headline = words.status;
    return words;
}

// The line on how Slurm ended a job; empty for a local run, a completed job, and a job that
// Slurm no longer knew.
QString scheduler_line(const QString &state)
{
    if (state.isEmpty() || state == u"COMPLETED"_s)
        return {};
    const QString words = scheduler_state_words(state);
    if (words.isEmpty())
        return u"Slurm：作业结束时的状态为 "_s + state;
    return u"Slurm：作业"_s + words + u"（"_s + state + u"）"_s;
}

VerdictWords failed(const RunEnd &end, const XtbResult &result)
{
    VerdictWords words;
    words.headline = u"计算失败"_s;
    words.status = words.headline;
    const QString scheduler = scheduler_line(end.scheduler_state);
    if (end.kind == RunEnd::Kind::Failed) {
        if (!scheduler.isEmpty())
            words.notes << scheduler;
        words.notes << end.failure;
        words.pane = u"计算失败：\n"_s + words.notes.join(u'\n') + u'\n';
        return words;
    }
    QStringList errors;
    if (!scheduler.isEmpty())
        errors << scheduler;
    // The status a shell gives a command it cannot find: xtb never ran. Only a cluster job
    // starts xtb through a shell; here a missing xtb fails to start instead.
    constexpr int command_not_found = 127;
    if (end.exit_code == command_not_found)
        errors << u"xtb 没有启动：作业的 shell 找不到 xtb 命令（退出码 127）；请在集群配置的"
                  u"“运行 xtb 之前的命令”里让 xtb 可用，例如 module load xtb"_s;
    else if (end.exit_code != 0)
        errors << u"xtb 异常退出，退出码 "_s + QString::number(end.exit_code);
    if (end.exit_code < 0)
        errors << signal_text(-end.exit_code);
    if (!result.fatal_error.isEmpty())
        errors << u"原因："_s + result.fatal_error;
    const QStringList warnings = warning_notes(result);
    words.notes = errors + warnings;
    words.pane = u"\nERROR: "_s + errors.join(u'\n') + u'\n' + lines_of(u"WARNING: "_s, warnings);
    return words;
}

// The job runs on where it could not be watched: it is neither failed nor done, and the followed
// list keeps it for "取回集群作业结果".
VerdictWords out_of_reach(const RunEnd &end)
{
    VerdictWords words;
    words.headline = u"作业仍在集群上运行"_s;
    words.status = words.headline;
    const QString kept = u"作业仍在集群上运行，已保留在跟踪列表中"_s;
    words.notes << end.failure << kept;
    words.pane = end.failure + u'\n' + kept + u'\n';
    return words;
}

} // namespace

VerdictWords verdict_words(const RunVerdict &verdict, const XtbResult &result)
{
    switch (verdict.outcome) {
    case RunVerdict::Outcome::Completed:
    case RunVerdict::Outcome::NotConverged:
        return completed(result);
    case RunVerdict::Outcome::Stopped:
        return {u"计算已停止"_s, {}, {}, u"计算已停止"_s, {}};
    case RunVerdict::Outcome::OutOfReach:
        return out_of_reach(verdict.end);
    case RunVerdict::Outcome::Failed:
        break;
    }
    return failed(verdict.end, result);
}
