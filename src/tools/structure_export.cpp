#include "tools/structure_export.h"

#include <QFileInfo>
#include <QTimer>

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

QString export_report(const QString &format, const CapturedRun &run, qint64 output_size)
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
        QString report = u"\n结构已导出为: "_s + export_file_name(format) + u'\n';
        if (!out->isEmpty())
            report += u"OpenBabel输出: "_s + with_plain_line_ends(*out) + u'\n';
        return report;
    }
    const QString errors = with_plain_line_ends(*err);
    return u"\nERROR: 格式转换失败\n"_s + u"OpenBabel错误: "_s
        + (errors.isEmpty() ? u"未知错误"_s : errors) + u'\n' + attempted_command(format);
}

StructureExport::StructureExport(QString format, QObject *parent)
    : QObject(parent)
    , m_format(std::move(format))
{
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        CapturedRun run;
        run.start_error = m_process.errorString();
        QTimer::singleShot(0, this, [this, run] { finish(run); });
    });
    connect(
        &m_process, &QProcess::finished, this, [this](int exit_code, QProcess::ExitStatus status) {
            CapturedRun run;
            run.exit_code = exit_code;
            run.crashed = status == QProcess::CrashExit;
            run.standard_output = m_process.readAllStandardOutput();
            run.error_output = m_process.readAllStandardError();
            finish(run);
        });
}

void StructureExport::start()
{
    m_process.start(u"obabel"_s, export_arguments(m_format));
}

void StructureExport::finish(const CapturedRun &run)
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished(export_report(m_format, run, QFileInfo(export_file_name(m_format)).size()));
}
