#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <utility>

using HeaderLines = QList<std::pair<QByteArray, QByteArray>>;

// Bytes from a request as one line of log text: UTF-8 shown as text (an invalid byte as U+FFFD),
// backslashes and control characters escaped, so no record can forge another.
QString escape_for_log(QByteArrayView bytes);

// The header lines of a request for its "Headers:" record, each ending in an escaped CR LF; the
// values of Cookie, Authorization and Proxy-Authorization are written "[redacted]", because a
// browser sends every cookie of "localhost" to every port of it.
QString header_lines_for_log(const HeaderLines &headers);

// The server's record of an answer: the client's address, the request line as sent (escaped)
// in quotes, and the answer's status.
QString access_record(QByteArrayView address, QByteArrayView request_line, int status);

// True when a Host header, as sent, names this server: localhost, 127.0.0.1 or [::1] with
// `port`. Anything else may be a foreign page that reached the loopback server through DNS
// rebinding.
bool is_own_host(QByteArrayView host, int port);

// True for the JSON media type, with or without parameters (application/json,
// application/something+json).
bool is_json_media_type(QByteArrayView content_type);

// What the server does with a request, decided from its method and decoded path alone.
struct Route
{
    enum Kind { Index, ExportSmiles, StaticFile, NotFound, MethodNotAllowed };
    Kind kind;
    QByteArray allow; // the Allow header of a 405 answer
};
Route route_request(QByteArrayView method, QByteArrayView path);
