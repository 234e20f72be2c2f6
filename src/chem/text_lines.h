#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// Line and field splitting shared by the readers of xtb's text files.

// Lines ended by LF, CR LF or CR; a last line without its end is kept.
QList<QByteArrayView> split_lines(QByteArrayView bytes);

// The fields of a line separated by runs of blanks or tabs.
QList<QByteArrayView> split_fields(QByteArrayView line);

// What a line holds for an error text: its fields one blank apart, a long line cut short.
QString shown_line(QByteArrayView line);

// The 1-based number of the line at `index`, as error texts name it.
QString line_number(qsizetype index);
