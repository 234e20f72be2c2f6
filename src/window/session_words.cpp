#include "window/session_words.h"

#include "tools/obabel.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = SessionNote::Kind;

NoteWords error_box(const QString &pane, const QString &box_text)
{
    return {pane, {}, NoteWords::Box{Dialogs::Box::Error, u"ERROR"_s, box_text}};
}

NoteWords words_without_status(const SessionNote &note)
{
    switch (note.kind) {
    case Kind::NoInput:
        return error_box({}, u"请先选择文件"_s);
    case Kind::InputUnusable:
        return {
            input_problem_words(*note.input_problem, note.text) + u"，计算未开始。\n"_s, {}, {}};
    case Kind::Converting:
        return {u"正在转换文件格式...\n"_s, u"正在转换文件格式..."_s, {}};
    case Kind::Converted:
        return {u"文件格式转换成功: "_s + base_name(note.text) + u'\n', {}, {}};
    case Kind::ConversionFailed: {
        NoteWords words = error_box(u"ERROR: 文件格式转换失败: "_s + note.text + u'\n',
            u"文件格式转换失败:\n"_s + note.text);
        words.status = u"转换失败"_s;
        return words;
    }
    case Kind::Preparing:
        return {};
    case Kind::UnknownMethod:
        return error_box(u"ERROR：Quibbard知道他发明了这种gfn方法吗？\n"_s,
            u"Quibbard知道他发明了这种gfn方法吗？"_s);
    case Kind::MdInputWritten:
        return {u"已生成MD参数文件: "_s + note.text + u'\n', {}, {}};
    case Kind::MdInputFailed: {
        const QString message = u"保存MD参数文件失败："_s + note.text + u'\n';
        return error_box(message, message);
    }
    case Kind::SpinNotWhole:
        return {u"自旋多重度必须是整数，计算未开始。\n"_s, {}, {}};
    case Kind::ExtraArgumentsNotSplittable:
        return {u"自定义参数无法拆分（引号没有配对，或以反斜杠结尾），计算未开始。\n"_s, {}, {}};
    case Kind::StructureRefused:
        return {refusal_words(*note.refusal), {}, {}};
    case Kind::TopologyRemoved:
        return {u"已删除旧的 gfnff_topo，xtb 会为这个分子重新生成拓扑。\n"_s, {}, {}};
    case Kind::Command:
        return {u"运行命令: "_s + note.text + u'\n', {}, {}};
    case Kind::Submitting:
        return {u"提交到集群："_s + note.text + u'\n', {}, {}};
    case Kind::TakingUp:
        return {u"\n取回"_s + note.text + u"的结果\n"_s, u"计算进行中..."_s, {}};
    case Kind::OptimisedStructureMissing:
        return {u"\nERROR: 找不到优化后的结构文件 xtbopt.xyz\n"_s, {}, {}};
    case Kind::Stopped:
        return {u"已刹车！\n"_s, u"计算已停止"_s, {}};
    case Kind::NothingToStop:
        return {{}, {},
            NoteWords::Box{Dialogs::Box::Information, u"信息"_s, u"没有正在运行的计算。"_s}};
    }
    return {};
}

QString attempted_command(const QString &format)
{
    return u"尝试的命令: obabel "_s + export_arguments(format).join(u' ') + u'\n';
}

} // namespace

QString refusal_words(const StructureRefusal &refusal)
{
    using RefusalKind = StructureRefusal::Kind;
    const QString not_started = u"计算未开始。\n"_s;
    const QString count = u"电子数 %1（核电荷 %2 减去电荷 %3）"_s.arg(refusal.electrons)
                              .arg(refusal.nuclear_charge)
                              .arg(refusal.charge);
    switch (refusal.kind) {
    case RefusalKind::Unreadable:
        return u"结构文件 %1 读不出来：%2。"_s.arg(refusal.file_name, refusal.reason) + not_started;
    case RefusalKind::SeveralMolecules:
        return u"文件里有 %1 个分子，一次只能算一个啦。"_s.arg(refusal.molecules) + not_started;
    case RefusalKind::NoElectrons:
        return count + u"，没有电子可算。"_s + not_started;
    case RefusalKind::MultiplicityBelowOne:
        return u"自旋多重度 %1 不可能，至少是 1。"_s.arg(refusal.multiplicity) + not_started;
    case RefusalKind::TooFewElectrons:
        return count
            + u"少于自旋多重度 %1 要的 %2 个未成对电子。"_s.arg(refusal.multiplicity)
                  .arg(refusal.unpaired)
            + not_started;
    case RefusalKind::MultiplicityParity:
        return count
            + u"与自旋多重度 %1 不符：奇数个电子要偶数的多重度，偶数个电子要奇数的多重度。"_s.arg(
                refusal.multiplicity)
            + not_started;
    }
    return {};
}

NoteWords note_words(const SessionNote &note)
{
    NoteWords words = words_without_status(note);
    // A refusal after a conversion: the status would still say that one is going on.
    if (note.after_conversion)
        words.status = u"计算未开始"_s;
    return words;
}

QString export_words(const ExportOutcome &outcome)
{
    switch (outcome.kind) {
    case ExportOutcome::Kind::Exported: {
        QString report = u"\n结构已导出为: "_s + export_file_name(outcome.format)
            + (outcome.not_converged ? u"（未收敛）"_s : QString()) + u'\n';
        if (!outcome.details.isEmpty())
            report += u"OpenBabel输出: "_s + outcome.details + u'\n';
        return report;
    }
    case ExportOutcome::Kind::Failed:
        return u"\nERROR: 格式转换失败\n"_s + u"OpenBabel错误: "_s
            + (outcome.details.isEmpty() ? u"未知错误"_s : outcome.details) + u'\n'
            + attempted_command(outcome.format);
    case ExportOutcome::Kind::NotStarted:
    case ExportOutcome::Kind::NotText: {
        const QString why = outcome.kind == ExportOutcome::Kind::NotText
            ? u"obabel 的输出不是有效的文本"_s
            : outcome.details;
        return u"\nERROR: 格式转换失败: "_s + why + u'\n' + attempted_command(outcome.format);
    }
    }
    return {};
}
