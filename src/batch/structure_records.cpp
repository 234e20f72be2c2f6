/*
 * Cuts a file into one text per molecule without changing a byte inside a piece. Both splitters
 * first find the lines, turn them into offsets in `bytes`, and then copy the range from a record's
 * first line to its end. The SD splitter closes a record at its end mark, while the MOL2 one opens
 * a record at its heading.
 */
#include "batch/structure_records.h"

#include "chem/text_lines.h"

using namespace Qt::StringLiterals;

namespace {

// Where each line begins in `bytes`, with the end of the bytes last.
QList<qsizetype> line_starts(const QByteArray &bytes, const QList<QByteArrayView> &lines)
{
    // Each line must be a view into the buffer of `bytes`, since its offset is the difference of
    // two pointers; a copied line would give a meaningless number.
    QList<qsizetype> starts;
    for (const QByteArrayView line : lines)
        starts.append(line.data() - bytes.data());
    starts.append(bytes.size());
    return starts;
}

QString title_at(const QList<QByteArrayView> &lines, qsizetype index)
{
    return index < lines.size() ? QString::fromUtf8(lines[index]).trimmed() : QString();
}

// An SD record's first line is its title, and may be blank: only the text after the last "$$$$"
// that is blank throughout is no record.
QList<StructureRecord> sd_records(const QByteArray &bytes)
{
    const QList<QByteArrayView> lines = split_lines(bytes);
    const QList<qsizetype> starts = line_starts(bytes, lines);
    QList<StructureRecord> records;
    qsizetype first = 0;
    for (qsizetype at = 0; at <= lines.size(); ++at) {
        const bool last_line = at == lines.size();
        if (!last_line && lines[at].trimmed() != "$$$$")
            continue;
        // The record keeps its "$$$$" line: in "A\n$$$$\nB\n" the first record runs from 0 to 7,
        // where B starts, and the second from 7 to 9.
        const qsizetype end = last_line ? starts[at] : starts[at + 1];
        const QByteArray text = bytes.sliced(starts[first], end - starts[first]);
        if (!last_line || !text.trimmed().isEmpty())
            records.append({text, title_at(lines, first)});
        first = at + 1;
    }
    return records;
}

QList<StructureRecord> mol2_records(const QByteArray &bytes)
{
    const QList<QByteArrayView> lines = split_lines(bytes);
    const QList<qsizetype> starts = line_starts(bytes, lines);
    QList<qsizetype> heads;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        if (lines[at].trimmed() == "@<TRIPOS>MOLECULE")
            heads.append(at);
    }
    // Text before the first heading enters no record, and without a heading the list is empty.
    QList<StructureRecord> records;
    for (qsizetype i = 0; i < heads.size(); ++i) {
        const qsizetype begin = starts[heads[i]];
        const qsizetype end = i + 1 < heads.size() ? starts[heads[i + 1]] : bytes.size();
        records.append({bytes.sliced(begin, end - begin), title_at(lines, heads[i] + 1)});
    }
    return records;
}

} // namespace

std::optional<QList<StructureRecord>> split_records(const QByteArray &bytes, const QString &format)
{
    if (format == u"sdf"_s || format == u"sd"_s || format == u"mol"_s)
        return sd_records(bytes);
    if (format == u"mol2"_s)
        return mol2_records(bytes);
    return std::nullopt;
}
