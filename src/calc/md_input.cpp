#include "calc/md_input.h"

#include "calc/xtb_files.h"
#include "tools/tr.h"

#include <QDir>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr auto gbk_name = "GBK";

// The GBK bytes of `text`, or nothing when GBK cannot hold it exactly. The encoder drops a lone
// surrogate without flagging an error, so the bytes are also decoded again and compared.
std::optional<QByteArray> gbk_bytes(QStringView text)
{
    QStringEncoder encoder(gbk_name);
    QByteArray encoded = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    QStringDecoder decoder(gbk_name);
    const QString back = decoder.decode(encoded);
    if (decoder.hasError() || back != text)
        return std::nullopt;
    return encoded;
}

// Names the first character of `text` that GBK cannot hold, with its line.
QString unencodable_description(const QString &text)
{
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair
            = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QStringView character = QStringView(text).sliced(i, pair ? 2 : 1);
        if (!gbk_bytes(character)) {
            const char32_t code
                = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
            const QString shown = text[i].isSurrogate() && !pair
                ? QString()
                : u" \u201C"_s + character.toString() + u"\u201D"_s;
            const QString hex = QString::number(code, 16).toUpper().rightJustified(4, u'0');
            return Tr::tr("第%1行的字符%2 (U+%3) 无法用GBK编码")
                .arg(QString::number(line), shown, hex);
        }
        if (text[i] == u'\n')
            ++line;
        if (pair)
            ++i;
    }
    return Tr::tr("无法用GBK编码");
}

QString md_input_path(const QString &folder)
{
    const QString &name = xtb_files::md_input;
    if (folder.isEmpty())
        return name;
    const QString native = QDir::toNativeSeparators(folder);
    return native.endsWith(QDir::separator()) ? native + name : native + QDir::separator() + name;
}

} // namespace

MdInputWrite write_md_input(const QString &folder, const QString &md_text)
{
    MdInputWrite result{md_input_path(folder), {}};
    if (!QStringEncoder(gbk_name).isValid()) {
        result.error = Tr::tr("此系统不支持GBK编码");
        return result;
    }
    QString text = md_text.trimmed();
#ifdef Q_OS_WIN
    text.replace(u'\n', u"\r\n"_s);
#endif
    const std::optional<QByteArray> bytes = gbk_bytes(text);
    if (!bytes) {
        result.error = unencodable_description(text);
        return result;
    }

    QSaveFile file(result.path);
    // A folder that only lets md.inp itself be rewritten still gets its file.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        result.error = file.errorString();
    return result;
}
