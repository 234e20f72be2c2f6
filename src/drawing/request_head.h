#pragma once

#include "drawing/request_rules.h"

#include <QByteArrayView>
#include <optional>

// How large a request head may grow before the server refuses it.
struct HeadLimits
{
    int max_fields = 100;
    qsizetype max_bytes = 64 * 1024; // the request line and every header line together
};

// What the server makes of the first bytes received for a request: not all there yet, a head it
// refuses, or a complete head with its header lines as sent (the HTTP library would hand on
// %-decoded values) and how the body that follows is framed.
struct RequestHead
{
    enum State { Incomplete, Refused, Complete };
    State state = Incomplete;
    int status = 0; // Refused: 400, 414 or 431
    qsizetype length = 0; // Complete: the bytes of the head, its closing empty line included
    HeaderLines headers; // Complete: names as sent, values without surrounding blanks
    std::optional<qint64> content_length;
    bool transfer_encoding = false; // the body's end is not known from the head alone
};

// Reads the head at the start of `received`. A head whose framing two parties could read two
// ways is refused with 400: several or malformed Content-Length fields, Content-Length together
// with Transfer-Encoding, several Host fields, folded or malformed header lines.
RequestHead read_request_head(QByteArrayView received, const HeadLimits &limits);
