#include "tools/obabel.h"

#include "tools/tr.h"

#include <QDir>
#include <QStringDecoder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool is_separator(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'/' || c == u'\\';
#else
    return c == u'/';
#endif
}

qsizetype last_separator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (is_separator(path[i]))
            return i;
    }
    return -1;
}

// The folder part of a path text as it was typed: trailing separators dropped unless the folder
// is the root itself.
QString folder_text(const QString &path)
{
    QString head = path.left(last_separator(path) + 1);
    qsizetype end = head.size();
    while (end > 0 && is_separator(head[end - 1]))
        --end;
    return end == 0 ? head : head.left(end);
}

QString join(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || is_separator(folder.back()))
        return folder + name;
    return folder + QDir::separator() + name;
}

// The base name without its last extension; a name whose last dot has only dots before it
// (".pdb", "..pdb") has no extension.
QString stem(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return name;
    const bool only_dots_before
        = std::all_of(name.cbegin(), name.cbegin() + dot, [](QChar c) { return c == u'.'; });
    return only_dots_before ? name : name.left(dot);
}

} // namespace

QString base_name(const QString &path)
{
    return path.mid(last_separator(path) + 1);
}

QString converted_xyz_path(const QString &input_file)
{
    return join(folder_text(input_file), stem(base_name(input_file)) + u"_converted.xyz"_s);
}

QStringList conversion_arguments(const QString &input_file, const QString &output_file)
{
    return {input_file, u"-O"_s, output_file};
}

std::optional<QString> decode_locale_text(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::System);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> conversion_failure(const CapturedRun &run, qint64 output_size)
{
    if (!run.start_error.isEmpty())
        return run.start_error;
    const auto errors = decode_locale_text(run.error_output);
    if (!errors)
        return Tr::tr("obabel 的输出不是有效的文本");
    if (run.crashed || run.exit_code != 0 || output_size <= 0)
        return *errors;
    return std::nullopt;
}
