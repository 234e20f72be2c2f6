/*
 * Turns the outcome of an xtb run into the Chinese sentences a user reads in the pane, the status
 * text and the summary. The entry point at the end picks a builder by outcome, and each builder
 * fills the same plain struct. Completed and failed runs share one path for xtb's own warnings, so
 * a warning reads the same in both. The builders keep no state and depend only on the verdict and
 * the parsed result passed in.
 */
#include "window/verdict_words.h"

#include "tools/tr.h"

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

QString warning_text(const XtbWarning &warning, const XtbResult &result)
{
    switch (warning.kind) {
    case XtbWarning::Kind::IgnoredInput:
        return Tr::tr("xtb 忽略了一项输入：") + warning.detail;
    case XtbWarning::Kind::IncompleteOptimisation:
        return Tr::tr("结构没有优化好就计算了频率（RMS 梯度 %1）：频率和热力学数据不可靠，请先优化"
                      "结构或改用 ohess。")
            .arg(warning.detail);
    case XtbWarning::Kind::RuntimeError:
        return Tr::tr("xtb 运行中报错，结果可能不可信：") + warning.detail;
    case XtbWarning::Kind::MdUnstable:
        return Tr::tr(
            "分子动力学失稳，xtb 提前结束了模拟：轨迹和平均值不可信，可减小步长或打开 SHAKE。");
    case XtbWarning::Kind::ThermostatMissed:
        // Both values are optional. The figures are quoted only when both are known: a mean of
        // 285.04 reads 285.0, while the set temperature keeps its own digits, such as 298.15.
        // Otherwise the sentence below does without numbers.
        if (result.md_mean_temperature && result.md_setup) {
            return Tr::tr("MD 的平均温度 %1 K 偏离设定的 %2 K 超过 2%：体系没有达到设定温度。")
                .arg(QString::number(*result.md_mean_temperature, 'f', 1),
                    QString::number(result.md_setup->temperature));
        }
        return Tr::tr("MD 的平均温度偏离设定温度超过 2%：体系没有达到设定温度。");
    }
    // Reached only by a kind without a case above. With no default label, a compiler's switch
    // warning can point at a newly added kind; at run time it would become an empty note.
    return {};
}

// The signal's name and what it usually means, for the signals a crashed or killed xtb gets.
QString signal_text(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return Tr::tr("xtb 被信号 SIGSEGV（段错误）终止：这通常是栈空间不够，分子越大越容易出现。");
    case SIGABRT:
        return Tr::tr("xtb 被信号 SIGABRT（异常中止）终止。");
    case SIGFPE:
        return Tr::tr("xtb 被信号 SIGFPE（算术错误）终止。");
    case SIGILL:
        return Tr::tr(
            "xtb 被信号 SIGILL（非法指令）终止：这台电脑的处理器可能不支持这个 xtb 的指令集。");
    case SIGTERM:
        return Tr::tr("xtb 被信号 SIGTERM 终止：有别的程序要求它结束。");
    case SIGINT:
        return Tr::tr("xtb 被信号 SIGINT（中断）终止。");
#ifdef SIGKILL
    // Standard C++ promises only the six signals above. SIGKILL and SIGBUS come from the platform,
    // hence the guards; where they are undefined, their numbers take the default sentence.
    case SIGKILL:
        return Tr::tr("xtb 被信号 SIGKILL 强制终止：常见原因是内存不够，被系统结束。");
#endif
#ifdef SIGBUS
    case SIGBUS:
        return Tr::tr("xtb 被信号 SIGBUS（总线错误）终止。");
#endif
    default:
        return Tr::tr("xtb 被信号 %1 终止。").arg(signal);
    }
}

// Ends each note with a line break. An empty list gives an empty string, so callers can add the
// result without a check.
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
    // A result without a count is treated as having no imaginary frequency.
    const int imaginary = result.imaginary_count.value_or(0);
    if (not_converged)
        words.notes << Tr::tr("几何优化未收敛：xtbopt.xyz 是最后一步的结构，不是优化好的结构。");
    words.notes << warning_notes(result);
    if (imaginary > 0) {
        // The count fills %n and arg fills %1 with two decimals; a missing lowest frequency reads
        // 0.00.
        words.notes << Tr::tr("有 %n 个虚频（最低 %1 cm⁻¹）：结构不是极小点。", nullptr, imaginary)
                           .arg(QString::number(result.lowest_frequency.value_or(0), 'f', 2));
    }
    words.pane = lines_of(u"WARNING: "_s, words.notes) + Tr::tr("\n计算完成！\n");
    // Non-convergence outranks imaginary frequencies and warnings in the headline, and it alone
    // sets the export note. The other findings still stand in the notes and the pane.
    if (not_converged) {
        words.status = Tr::tr("计算完成（未收敛）");
        words.headline = words.status;
        words.export_note = Tr::tr("（未收敛）");
        return words;
    }
    words.status = Tr::tr("计算完成");
    // This test must come before the one on the notes: an imaginary frequency has already added a
    // note, so the other order would call it a mere warning. The status stays plain in all three
    // cases.
    if (imaginary > 0)
        words.headline = Tr::tr("计算完成（有虚频）");
    else if (!words.notes.isEmpty())
        words.headline = Tr::tr("计算完成（有警告）");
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
    // A state without words of its own is shown as Slurm gave it.
    if (words.isEmpty())
        return Tr::tr("Slurm：作业结束时的状态为 ") + state;
    return Tr::tr("Slurm：作业%1（%2）").arg(words, state);
}

VerdictWords failed(const RunEnd &end, const XtbResult &result)
{
    VerdictWords words;
    words.headline = Tr::tr("计算失败");
    words.status = words.headline;
    const QString scheduler = scheduler_line(end.scheduler_state);
    // Here the failure text tells the whole story: the exit code and xtb's result are not
    // consulted.
    if (end.kind == RunEnd::Kind::Failed) {
        if (!scheduler.isEmpty())
            words.notes << scheduler;
        words.notes << end.failure;
        words.pane = Tr::tr("计算失败：\n") + words.notes.join(u'\n') + u'\n';
        return words;
    }
    QStringList errors;
    if (!scheduler.isEmpty())
        errors << scheduler;
    // The status a shell gives a command it cannot find: xtb never ran. Only a cluster job
    // starts xtb through a shell; here a missing xtb fails to start instead.
    constexpr int command_not_found = 127;
    if (end.exit_code == command_not_found)
        errors << Tr::tr("xtb 没有启动：作业的 shell 找不到 xtb 命令（退出码 127）；请在集群配置的"
                         "“运行 xtb 之前的命令”里让 xtb 可用，例如 module load xtb");
    else if (end.exit_code != 0)
        errors << Tr::tr("xtb 异常退出，退出码 %1").arg(end.exit_code);
    // A negative exit code carries a signal's number. On Linux -11 gives the exit code sentence
    // above and then the one for SIGSEGV, which is 11.
    if (end.exit_code < 0)
        errors << signal_text(-end.exit_code);
    if (!result.fatal_error.isEmpty())
        errors << Tr::tr("原因：") + result.fatal_error;
    const QStringList warnings = warning_notes(result);
    words.notes = errors + warnings;
    // The errors form one block under a single ERROR prefix, while each warning has a prefix of
    // its own; the notes hold both without prefixes, errors first.
    words.pane = u"\nERROR: "_s + errors.join(u'\n') + u'\n' + lines_of(u"WARNING: "_s, warnings);
    return words;
}

// The job runs on where it could not be watched: it is neither failed nor done, and the followed
// list keeps it for "取回集群作业结果".
VerdictWords out_of_reach(const RunEnd &end)
{
    VerdictWords words;
    words.headline = Tr::tr("作业仍在集群上运行");
    words.status = words.headline;
    const QString kept = Tr::tr("作业仍在集群上运行，已保留在跟踪列表中");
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
        // Both outcomes go to one builder, which reads convergence from the result and not from
        // the outcome.
        return completed(result);
    case RunVerdict::Outcome::Stopped:
        // The values follow the struct's member order: headline, notes, pane, status, export note.
        // Reordering the members would silently move the strings.
        return {Tr::tr("计算已停止"), {}, {}, Tr::tr("计算已停止"), {}};
    case RunVerdict::Outcome::OutOfReach:
        return out_of_reach(verdict.end);
    case RunVerdict::Outcome::Failed:
        break;
    }
    return failed(verdict.end, result);
}
