/*
 * Reads the head of an HTTP request from the bytes received so far. No state is kept between
 * calls, so each call starts again at the first byte. read_request_head() cuts out the lines,
 * header_field() splits and checks one of them, and framed() then judges the collected fields
 * together to settle how the body is delimited.
 */
#include "drawing/request_head.h"

#include <optional>

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_control(char c)
{
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
    // cast lets UTF-8 values through.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7f;
}

// A field name is a token: letters, digits and a few marks; a blank before the colon or at the
// start of the line (an obsolete folded continuation) makes it none.
bool is_token(QByteArrayView name)
{
    constexpr QByteArrayView marks = "!#$%&'*+-.^_`|~";
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        const bool alphanumeric
            = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric && !marks.contains(c))
            return false;
    }
    return true;
}

QByteArrayView without_blanks(QByteArrayView text)
{
    while (!text.isEmpty() && is_blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && is_blank(text.back()))
        text.chop(1);
    return text;
}

std::optional<std::pair<QByteArray, QByteArray>> header_field(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || !is_token(line.first(colon)))
        return std::nullopt;
    const QByteArrayView value = without_blanks(line.sliced(colon + 1));
    for (const char c : value) {
        if (is_control(c)) // a CR, a NUL or another control character inside a value
            return std::nullopt;
    }
    return std::pair{line.first(colon).toByteArray(), value.toByteArray()};
}

std::optional<qint64> decimal_length(QByteArrayView value)
{
    // Eighteen digits always fit a qint64, so the conversion below cannot overflow. The digit
    // check also rejects signs and lists such as "5, 5".
    if (value.isEmpty() || value.size() > 18)
        return std::nullopt;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return value.toLongLong();
}

RequestHead refused(int status)
{
    RequestHead head;
    head.state = RequestHead::Refused;
    head.status = status;
    return head;
}

RequestHead framed(HeaderLines headers, qsizetype length)
{
    RequestHead head;
    head.state = RequestHead::Complete;
    head.length = length;
    int hosts = 0;
    int lengths = 0;
    for (const auto &[name, value] : headers) {
        if (name.compare("Host", Qt::CaseInsensitive) == 0) {
            ++hosts;
        } else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            ++lengths;
            head.content_length = decimal_length(value);
            if (!head.content_length)
                return refused(400);
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            head.transfer_encoding = true;
        }
    }
    // Each of these leaves the host or the body's end ambiguous, so even two equal Content-Length
    // fields are refused.
    if (hosts > 1 || lengths > 1 || (lengths > 0 && head.transfer_encoding))
        return refused(400);
    head.headers = std::move(headers);
    return head;
}

} // namespace

RequestHead read_request_head(QByteArrayView received, const HeadLimits &limits)
{
    HeaderLines headers;
    qsizetype start = 0;
    bool in_request_line = true;
    for (;;) {
        const qsizetype end = received.indexOf('\n', start);
        // An unfinished line counts too, so an endless one is refused without waiting for its end.
        // With max_bytes at 100, 100 bytes without a line end wait for more and 101 are refused.
        const qsizetype reach = end < 0 ? received.size() : end + 1;
        if (reach > limits.max_bytes)
            return refused(in_request_line ? 414 : 431);
        if (end < 0)
            return {};
        QByteArrayView line = received.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        start = end + 1;
        if (in_request_line) { // the HTTP library reads and checks the request line itself
            in_request_line = false;
            continue;
        }
        // `start` is already past this line, so it is the head's length: "GET / HTTP/1.1", "Host:
        // a" and the empty line, each with CR LF, give 16 + 9 + 2 = 27.
        if (line.isEmpty())
            return framed(std::move(headers), start);
        // Tested after the empty line, so a head with exactly max_fields fields still completes.
        if (headers.size() == limits.max_fields)
            return refused(431);
        auto field = header_field(line);
        if (!field)
            return refused(400);
        headers.append(std::move(*field));
    }
}
