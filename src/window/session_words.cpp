/*
 * Maps session notes, structure refusals and export outcomes to the words shown for them; nothing
 * here displays text or keeps state. note_words() takes the words for the kind of note and may
 * then replace the status, and refusal_words() also supplies the pane text of a note about a
 * refused structure. RunNarrator shows the results, and takes an empty text or a missing box as
 * nothing to show.
 */
#include "window/session_words.h"

#include "tools/obabel.h"
#include "tools/tr.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = SessionNote::Kind;

// Pane and box get separate texts, as the pane's usually has a prefix and a line end. The status
// stays empty; a caller that needs one sets it afterwards.
NoteWords error_box(const QString &pane, const QString &box_text)
{
    return {pane, {}, NoteWords::Box{Dialogs::Box::Error, u"ERROR"_s, box_text}};
}

// Some kinds do set a status here, Converting and Stopped among them; the one that depends on
// after_conversion is left to note_words(). The switch has no default, so compilers that warn
// about unhandled enumerators will point out a new kind.
NoteWords words_without_status(const SessionNote &note)
{
    switch (note.kind) {
    case Kind::NoInput:
        return error_box({}, Tr::tr("请先选择文件"));
    // The problem is dereferenced without a check, so a note of this kind must carry one, just as
    // StructureRefused must carry its refusal.
    case Kind::InputUnusable:
        return {input_problem_words(*note.input_problem, note.text) + Tr::tr("，计算未开始。\n"),
            {}, {}};
    case Kind::Converting:
        return {Tr::tr("正在转换文件格式...\n"), Tr::tr("正在转换文件格式..."), {}};
    case Kind::Converted:
        return {Tr::tr("文件格式转换成功: ") + base_name(note.text) + u'\n', {}, {}};
    case Kind::ConversionFailed: {
        NoteWords words = error_box(Tr::tr("ERROR: 文件格式转换失败: ") + note.text + u'\n',
            Tr::tr("文件格式转换失败:\n") + note.text);
        words.status = Tr::tr("转换失败");
        return words;
    }
    // Wordless, yet not without effect: on this note RunNarrator clears the pane, except for MD,
    // and RunRecorder marks where the run's text begins.
    case Kind::Preparing:
        return {};
    case Kind::UnknownMethod:
        return error_box(Tr::tr("ERROR：Quibbard知道他发明了这种gfn方法吗？\n"),
            Tr::tr("Quibbard知道他发明了这种gfn方法吗？"));
    case Kind::MdInputWritten:
        return {Tr::tr("已生成MD参数文件: ") + note.text + u'\n', {}, {}};
    case Kind::MdInputFailed: {
        const QString message = Tr::tr("保存MD参数文件失败：") + note.text + u'\n';
        return error_box(message, message);
    }
    case Kind::SpinNotWhole:
        return {Tr::tr("自旋多重度必须是整数，计算未开始。\n"), {}, {}};
    case Kind::ExtraArgumentsNotSplittable:
        return {
            Tr::tr("自定义参数无法拆分（引号没有配对，或以反斜杠结尾），计算未开始。\n"), {}, {}};
    case Kind::StructureRefused:
        return {refusal_words(*note.refusal), {}, {}};
    case Kind::TopologyRemoved:
        return {Tr::tr("已删除旧的 gfnff_topo，xtb 会为这个分子重新生成拓扑。\n"), {}, {}};
    case Kind::Command:
        return {Tr::tr("运行命令: ") + note.text + u'\n', {}, {}};
    case Kind::Submitting:
        return {Tr::tr("提交到集群：") + note.text + u'\n', {}, {}};
    case Kind::TakingUp:
        return {Tr::tr("\n取回%1的结果\n").arg(note.text), Tr::tr("计算进行中..."), {}};
    case Kind::OptimisedStructureMissing:
        return {Tr::tr("\nERROR: 找不到优化后的结构文件 xtbopt.xyz\n"), {}, {}};
    case Kind::Stopped:
        return {Tr::tr("已刹车！\n"), Tr::tr("计算已停止"), {}};
    // Only a box, and no error: the pane and the status stay as they are.
    case Kind::NothingToStop:
        return {{}, {},
            NoteWords::Box{
                Dialogs::Box::Information, Tr::tr("信息"), Tr::tr("没有正在运行的计算。")}};
    }
    return {};
}

QString attempted_command(const QString &format)
{
    // The arguments are joined by spaces without quoting, so the line is meant for reading.
    return Tr::tr("尝试的命令: obabel ") + export_arguments(format).join(u' ') + u'\n';
}

} // namespace

QString refusal_words(const StructureRefusal &refusal)
{
    using RefusalKind = StructureRefusal::Kind;
    const QString not_started = Tr::tr("计算未开始。\n");
    // Built ahead of the switch because three of the refusals open with it, for example 9
    // electrons from a nuclear charge of 10 and a charge of 1.
    const QString count = Tr::tr("电子数 %1（核电荷 %2 减去电荷 %3）")
                              .arg(refusal.electrons)
                              .arg(refusal.nuclear_charge)
                              .arg(refusal.charge);
    switch (refusal.kind) {
    case RefusalKind::Unreadable:
        return Tr::tr("结构文件 %1 读不出来：%2。").arg(refusal.file_name, refusal.reason)
            + not_started;
    case RefusalKind::SeveralMolecules:
        return Tr::tr("文件里有 %1 个分子，一次只能算一个啦。").arg(refusal.molecules)
            + not_started;
    case RefusalKind::NoElectrons:
        return count + Tr::tr("，没有电子可算。") + not_started;
    case RefusalKind::MultiplicityBelowOne:
        return Tr::tr("自旋多重度 %1 不可能，至少是 1。").arg(refusal.multiplicity) + not_started;
    // A multiplicity of 5 asks for 4 unpaired electrons, so a structure with 3 electrons is
    // refused here.
    case RefusalKind::TooFewElectrons:
        return count
            + Tr::tr("少于自旋多重度 %1 要的 %2 个未成对电子。")
                  .arg(refusal.multiplicity)
                  .arg(refusal.unpaired)
            + not_started;
    // The multiplicity is the number of unpaired electrons plus one, and that number is odd or
    // even as the total is: 9 electrons allow 2 or 4, 10 electrons allow 1 or 3.
    case RefusalKind::MultiplicityParity:
        return count
            + Tr::tr("与自旋多重度 %1 不符：奇数个电子要偶数的多重度，偶数个电子要奇数的多重度。")
                  .arg(refusal.multiplicity)
            + not_started;
    }
    return {};
}

NoteWords note_words(const SessionNote &note)
{
    // The kind's own words come first, since the conversion check below must have the last say on
    // the status.
    NoteWords words = words_without_status(note);
    // A refusal after a conversion: the status would still say that one is going on.
    if (note.after_conversion)
        words.status = Tr::tr("计算未开始");
    return words;
}

QString export_words(const ExportOutcome &outcome)
{
    switch (outcome.kind) {
    case ExportOutcome::Kind::Exported: {
        // A structure that did not converge still counts as exported, with a mark after the file
        // name.
        QString report = Tr::tr("\n结构已导出为: ") + export_file_name(outcome.format)
            + (outcome.not_converged ? Tr::tr("（未收敛）") : QString()) + u'\n';
        if (!outcome.details.isEmpty())
            report += Tr::tr("OpenBabel输出: ") + outcome.details + u'\n';
        return report;
    }
    case ExportOutcome::Kind::Failed:
        return Tr::tr("\nERROR: 格式转换失败\n") + Tr::tr("OpenBabel错误: ")
            + (outcome.details.isEmpty() ? Tr::tr("未知错误") : outcome.details) + u'\n'
            + attempted_command(outcome.format);
    case ExportOutcome::Kind::NotStarted:
    case ExportOutcome::Kind::NotText: {
        // NotText has a fixed reason of its own, while NotStarted passes on the details of the
        // outcome; both end with the attempted command.
        const QString why = outcome.kind == ExportOutcome::Kind::NotText
            ? Tr::tr("obabel 的输出不是有效的文本")
            : outcome.details;
        return Tr::tr("\nERROR: 格式转换失败: ") + why + u'\n' + attempted_command(outcome.format);
    }
    }
    return {};
}
