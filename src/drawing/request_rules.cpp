#include "drawing/request_rules.h"

#include "drawing/drawing_log.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView static_prefix = "/static/";

bool is_secret_header(QByteArrayView name)
{
    for (const QByteArrayView secret : {"cookie", "authorization", "proxy-authorization"}) {
        if (name.compare(secret, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The static file service rejects ".." parts, but on Windows a backslash separates folders too
// and a colon names a drive or a stream; NUL would cut the path short.
bool is_safe_static_path(QByteArrayView path)
{
    for (const char c : path) {
        if (c == '\\' || c == ':' || c == '\0')
            return false;
    }
    return true;
}

} // namespace

QString escape_for_log(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    // Backslashes first, so that an escape the client wrote cannot pass for one of ours.
    return escape_controls(text.replace(u'\\', u"\\\\"_s));
}

QString header_lines_for_log(const HeaderLines &headers)
{
    QString lines;
    for (const auto &[name, value] : headers) {
        lines += escape_for_log(name) + u": "_s
            + (is_secret_header(name) ? u"[redacted]"_s : escape_for_log(value)) + u"\\r\\n"_s;
    }
    return lines;
}

QString access_record(QByteArrayView address, QByteArrayView request_line, int status)
{
    // Joined, not filled into a pattern: a request line may hold "%1" itself.
    return escape_for_log(address) + u" \""_s + escape_for_log(request_line) + u"\" "_s
        + QString::number(status);
}

bool is_own_host(QByteArrayView host, int port)
{
    const QByteArray suffix = ':' + QByteArray::number(port);
    if (!host.endsWith(suffix))
        return false;
    const QByteArrayView name = host.first(host.size() - suffix.size());
    return name.compare("localhost", Qt::CaseInsensitive) == 0 || name == "127.0.0.1"
        || name == "[::1]";
}

bool is_json_media_type(QByteArrayView content_type)
{
    const qsizetype semicolon = content_type.indexOf(';');
    const QByteArray type = (semicolon < 0 ? content_type : content_type.first(semicolon))
                                .trimmed()
                                .toByteArray()
                                .toLower();
    return type == "application/json"
        || (type.startsWith("application/") && type.endsWith("+json"));
}

Route route_request(QByteArrayView method, QByteArrayView path)
{
    const bool get = method == "GET" || method == "HEAD";
    if (path == "/")
        return get ? Route{Route::Index, {}} : Route{Route::MethodNotAllowed, "GET, HEAD"};
    if (path == "/export_smiles") {
        return method == "POST" ? Route{Route::ExportSmiles, {}}
                                : Route{Route::MethodNotAllowed, "POST"};
    }
    if (path.startsWith(static_prefix) && is_safe_static_path(path)) {
        return get ? Route{Route::StaticFile, {}} : Route{Route::MethodNotAllowed, "GET, HEAD"};
    }
    return {Route::NotFound, {}};
}
