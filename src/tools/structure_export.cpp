#include "tools/structure_export.h"

using namespace Qt::StringLiterals;

namespace {

QString with_plain_line_ends(QString text)
{
    return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

QString attempted_command(const QString &format)
{
    return u"尝试的命令: obabel "_s + export_arguments(format).join(u' ') + u'\n';
}

} // namespace

QString export_file_name(const QString &format)
{
    return u"xtbopt."_s + format;
}

QStringList export_arguments(const QString &format)
{
    return {QString::fromLatin1(optimised_structure), u"-O"_s, export_file_name(format)};
}

QString export_report(
    const QString &format, const CapturedRun &run, qint64 output_size, const QString &name_note)
{
    const auto failed_with = [&](const QString &description) {
        return u"\nERROR: 格式转换失败: "_s + description + u'\n' + attempted_command(format);
    };
    if (!run.start_error.isEmpty())
        return failed_with(run.start_error);
    const auto out = decode_locale_text(run.standard_output);
    const auto err = decode_locale_text(run.error_output);
    if (!out || !err)
        return failed_with(u"obabel 的输出不是有效的文本"_s);

    if (!run.crashed && run.exit_code == 0 && output_size > 0) {
        QString report = u"\n结构已导出为: "_s + export_file_name(format) + name_note + u'\n';
        if (!out->isEmpty())
            report += u"OpenBabel输出: "_s + with_plain_line_ends(*out) + u'\n';
        return report;
    }
    const QString errors = with_plain_line_ends(*err);
    return u"\nERROR: 格式转换失败\n"_s + u"OpenBabel错误: "_s
        + (errors.isEmpty() ? u"未知错误"_s : errors) + u'\n' + attempted_command(format);
}
