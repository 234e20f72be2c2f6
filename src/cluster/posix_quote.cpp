/*
 * Builds the quoted word in one pass over the bytes: the four bytes it's become the nine bytes
 * 'it'\''s'.
 */
#include "cluster/posix_quote.h"

QByteArray posix_quote(QByteArrayView bytes)
{
    QByteArray quoted;
    quoted.reserve(bytes.size() + 2);
    quoted += '\'';
    for (const char byte : bytes) {
        if (byte == '\'')
            quoted += "'\\''";
        else
            quoted += byte;
    }
    quoted += '\'';
    return quoted;
}

QByteArray posix_quote(const QString &text)
{
    return posix_quote(QByteArrayView(text.toUtf8()));
}
