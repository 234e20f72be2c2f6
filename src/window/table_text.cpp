/*
 * Joins the headers and rows into one text, the headers treated as the first row, either
 * tab-separated or as CSV bytes.
 */
#include "window/table_text.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString tab_separated(const QStringList &headers, const QList<QStringList> &rows)
{
    static const QRegularExpression breaks(u"[\\t\\r\\n]"_s);
    QString text;
    for (const QStringList &row : QList<QStringList>{headers} + rows) {
        QStringList cells;
        // Each cell is a copy, since replace() changes it in place; a CR LF pair becomes two
        // blanks.
        for (QString cell : row)
            cells << cell.replace(breaks, u" "_s);
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

QByteArray csv_bytes(const QStringList &headers, const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : QList<QStringList>{headers} + rows) {
        QStringList cells;
        for (QString cell : row) {
            // For example, a"b is written as "a""b", while a plain cell stays bare.
            if (cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n')
                || cell.contains(u'\r'))
                cell = u'"' + cell.replace(u"\""_s, u"\"\""_s) + u'"';
            cells << cell;
        }
        text += cells.join(u',') + u"\r\n"_s;
    }
    return "\xEF\xBB\xBF" + text.toUtf8();
}
