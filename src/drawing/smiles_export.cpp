#include "drawing/smiles_export.h"

#include "drawing/drawing_log.h"
#include "drawing/request_rules.h"
#include "drawing/xyz_record.h"
#include "tools/timed_run.h"
#include "tools/tr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <nlohmann/json.hpp>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Far more exports than can share one second; only a folder that refuses every name reaches it.
constexpr int max_name_tries = 10000;

ExportResult failure(const QString &message)
{
    return {false, {}, message};
}

// The SMILES text of a request, in the platform's encoding, or why the request is refused.
struct ParsedBody
{
    QByteArray smiles;
    QString error; // non-empty when the body is refused
};

ParsedBody parse_body(QByteArrayView content_type, QByteArrayView body)
{
    if (!is_json_media_type(content_type))
        return {{}, Tr::tr("请求必须以 application/json 发送")};
    const auto json = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded())
        return {{}, Tr::tr("请求体不是有效的 JSON")};
    if (!json.is_object())
        return {{}, Tr::tr("请求体必须是 JSON 对象")};
    const auto member = json.find("smiles");
    if (member == json.end() || !member->is_string())
        return {{}, Tr::tr("请求中缺少文本成员 \"smiles\"")};
    const QString smiles = QString::fromStdString(member->get<std::string>());
    // A SMILES file holds one molecule a line: a line break would export several at once.
    if (smiles.contains(u'\n') || smiles.contains(u'\r'))
        return {{}, Tr::tr("SMILES 中不能有换行：一次只能导出一个分子")};
    QStringEncoder encoder(QStringEncoder::System);
    QByteArray text = encoder(smiles);
    if (encoder.hasError())
        return {{}, Tr::tr("SMILES 含有本机编码无法表示的字符")};
    return {text, {}};
}

// Claims a set of names no other export uses: the SMILES file is created exclusively, and a
// stem whose XYZ names are taken already is given up again.
std::optional<ExportFiles> claim_files(
    const QString &work_dir, qint64 seconds, QFile &smiles, QString &error)
{
    for (int n = 0; n < max_name_tries; ++n) {
        const ExportFiles files = export_files(work_dir, seconds, n);
        smiles.setFileName(files.smiles_file);
        if (!smiles.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(files.smiles_file))
                continue;
            error = Tr::tr("无法创建 SMILES 文件 %1: %2")
                        .arg(QDir::toNativeSeparators(files.smiles_file), smiles.errorString());
            return std::nullopt;
        }
        if (!QFileInfo::exists(files.xyz_file) && !QFileInfo::exists(files.obabel_output))
            return files;
        smiles.close();
        smiles.remove();
    }
    error = Tr::tr("无法在 %1 中找到未使用的文件名").arg(QDir::toNativeSeparators(work_dir));
    return std::nullopt;
}

// obabel's standard output goes where the server's goes; the start of its error output is kept
// for the answer and logged a record a line.
TimedRun run_obabel(const QStringList &arguments, std::chrono::milliseconds time_limit)
{
    const TimedRun run
        = run_with_time_limit(u"obabel"_s, arguments, time_limit, max_obabel_error_text);
    for (QByteArray line : run.error_output.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            qCInfo(obabel_log, "%s", qUtf8Printable(escape_for_log(line)));
    }
    if (run.error_bytes_dropped > 0) {
        qCInfo(obabel_log, "(%lld more bytes of error output not kept)",
            static_cast<long long>(run.error_bytes_dropped));
    }
    return run;
}

QString command_text(const QStringList &arguments)
{
    return (QStringList{u"obabel"_s} + arguments).join(u' ');
}

// obabel's error output for an answer: ": " and the text, or nothing.
QString error_details(const TimedRun &run)
{
    QString text = QString::fromLocal8Bit(run.error_output).trimmed();
    if (run.error_bytes_dropped > 0)
        text += Tr::tr("…（另有 %1 字节未显示）").arg(run.error_bytes_dropped);
    return text.isEmpty() ? QString() : u": "_s + text;
}

QString seconds_text(std::chrono::milliseconds time)
{
    return QString::number(double(time.count()) / 1000.0);
}

// Patterns are filled in one pass throughout: a path or obabel's text may hold "%1" itself.
ExportResult convert(const ExportFiles &files, std::chrono::milliseconds time_limit)
{
    const QStringList arguments = gen3d_arguments(files);
    const TimedRun run = run_obabel(arguments, time_limit);
    if (!run.start_error.isEmpty())
        return failure(Tr::tr("无法启动 obabel: ") + run.start_error);
    const QString details = error_details(run);
    if (run.timed_out) {
        return failure(
            Tr::tr("obabel 未在 %1 秒内完成，已被终止%2").arg(seconds_text(time_limit), details));
    }
    if (run.crashed)
        return failure(Tr::tr("命令 %1 异常结束%2").arg(command_text(arguments), details));
    if (run.exit_code != 0) {
        return failure(Tr::tr("命令 %1 退出状态为 %2%3")
                           .arg(command_text(arguments), QString::number(run.exit_code), details));
    }
    // obabel reports most failures ("0 molecules converted") with status 0 and an empty file.
    if (QFileInfo(files.obabel_output).size() == 0)
        return failure(Tr::tr("obabel 未能生成三维结构") + details);
    // obabel also ends with status 0 when the disk is full, leaving a cut-off file.
    QFile output(files.obabel_output);
    if (!output.open(QIODevice::ReadOnly)) {
        return failure(
            Tr::tr("无法读取 %1: %2")
                .arg(QDir::toNativeSeparators(files.obabel_output), output.errorString()));
    }
    const std::optional<QString> problem = xyz_record_problem(output);
    output.close();
    if (problem)
        return failure(Tr::tr("obabel 写出的 XYZ 文件有误（磁盘已满时也会如此）: ") + *problem);
    if (!QFile::rename(files.obabel_output, files.xyz_file)) {
        return failure(Tr::tr("无法把 %1 改名为 %2")
                           .arg(QDir::toNativeSeparators(files.obabel_output),
                               QDir::toNativeSeparators(files.xyz_file)));
    }
    if (!QFile::remove(files.smiles_file)) {
        return failure(
            Tr::tr("无法删除 SMILES 文件 ") + QDir::toNativeSeparators(files.smiles_file));
    }
    return {true, QDir::toNativeSeparators(QFileInfo(files.xyz_file).absoluteFilePath()), {}};
}

ExportResult write_and_convert(const ExportFiles &files, QFile &smiles, const QByteArray &text,
    std::chrono::milliseconds time_limit)
{
    if (smiles.write(text) != text.size() || !smiles.flush()) {
        return failure(Tr::tr("无法写入 SMILES 文件 %1: %2")
                           .arg(QDir::toNativeSeparators(files.smiles_file), smiles.errorString()));
    }
    smiles.close();
    return convert(files, time_limit);
}

} // namespace

ExportFiles export_files(const QString &work_dir, qint64 seconds, int n)
{
    const QDir dir(work_dir);
    const QString stem = n == 0 ? QString::number(seconds) : u"%1_%2"_s.arg(seconds).arg(n);
    return {dir.filePath(u"temp_"_s + stem + u".smi"_s),
        dir.filePath(u"temp_"_s + stem + u".xyz"_s),
        dir.filePath(u"molecule_"_s + stem + u".xyz"_s)};
}

QStringList gen3d_arguments(const ExportFiles &files)
{
    return {files.smiles_file, u"-O"_s, files.obabel_output, u"--gen3d"_s};
}

ExportResult export_smiles(QByteArrayView content_type, QByteArrayView body,
    const QString &work_dir, qint64 seconds, std::chrono::milliseconds time_limit)
{
    if (body.size() > max_export_body)
        return body_too_large();
    const ParsedBody parsed = parse_body(content_type, body);
    if (!parsed.error.isEmpty())
        return failure(parsed.error);

    QFile smiles;
    QString error;
    const std::optional<ExportFiles> files = claim_files(work_dir, seconds, smiles, error);
    if (!files)
        return failure(error);
    const ExportResult result = write_and_convert(*files, smiles, parsed.smiles, time_limit);
    if (!result.success) {
        smiles.close();
        QFile::remove(files->smiles_file);
        QFile::remove(files->obabel_output);
    }
    return result;
}

ExportResult body_too_large()
{
    return failure(Tr::tr("请求体超过 1 MiB，已拒绝"));
}

std::string answer_body(const ExportResult &result)
{
    nlohmann::json json;
    if (result.success) {
        json["status"] = "success";
        json["xyz_path"] = result.xyz_path.toStdString();
    } else {
        json["status"] = "error";
        json["message"] = result.message.toStdString();
    }
    return json.dump();
}
