/*
 * Cuts text into lines and fields without copying: the pieces are views into the caller's bytes
 * and are valid only as long as those are. The texts for error messages are copies of their own.
 */
#include "chem/text_lines.h"

#include <QByteArray>

QList<QByteArrayView> split_lines(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (bytes[at] != '\n' && bytes[at] != '\r')
            continue;
        lines.append(bytes.sliced(start, at - start));
        // CR LF is one line end, so no empty line appears between the two.
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    // Text that ends with a line end gets no empty line after it, and empty text has no lines.
    if (start < bytes.size())
        lines.append(bytes.sliced(start));
    return lines;
}

QList<QByteArrayView> split_fields(QByteArrayView line)
{
    const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; };
    QList<QByteArrayView> fields;
    qsizetype at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_blank(line[at]))
            ++at;
        const qsizetype start = at;
        while (at < line.size() && !is_blank(line[at]))
            ++at;
        // Blanks at the end of the line leave nothing to add.
        if (at > start)
            fields.append(line.sliced(start, at - start));
    }
    return fields;
}

QString shown_line(QByteArrayView line)
{
    QByteArray joined;
    for (QByteArrayView field : split_fields(line)) {
        if (!joined.isEmpty())
            joined += ' ';
        joined += field;
    }
    const QString text = QString::fromUtf8(joined);
    return text.size() <= 80 ? text : text.left(80) + u'…';
}

QString line_number(qsizetype index)
{
    return QString::number(index + 1);
}
