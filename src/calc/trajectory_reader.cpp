/*
 * Rebuilds frames from a byte stream that may break anywhere. feed() cuts out complete lines and
 * keeps the unfinished tail, while read_line() moves through count line, comment line and atom
 * lines. Where it stands is held in m_atoms_expected and m_comment_next, so a frame can span
 * several calls.
 */
#include "calc/trajectory_reader.h"

#include <QList>

namespace {

// The words are views into `line`, and so into m_pending; they must not outlive the line's
// handling.
QList<QByteArrayView> words(QByteArrayView line)
{
    QList<QByteArrayView> found;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            found.append(line.sliced(start, i - start));
    }
    return found;
}

// The number after the word `label` in xtb's comment line " energy: -5.07 gnorm: 0.0073 xtb: ...".
double value_after(const QList<QByteArrayView> &comment, QByteArrayView label)
{
    for (qsizetype i = 0; i + 1 < comment.size(); ++i) {
        if (comment[i] == label)
            return comment[i + 1].toDouble();
    }
    return 0;
}

} // namespace

QList<TrajectoryFrame> TrajectoryReader::feed(QByteArrayView bytes)
{
    QList<TrajectoryFrame> done;
    m_pending.append(bytes);
    qsizetype start = 0;
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n', start)) {
        read_line(QByteArrayView(m_pending).sliced(start, end - start), done);
        start = end + 1;
    }
    // Removed once after the loop, because the lines handed to read_line() are views into this
    // buffer.
    m_pending.remove(0, start);
    return done;
}

void TrajectoryReader::read_line(QByteArrayView line, QList<TrajectoryFrame> &done)
{
    if (m_comment_next) {
        const QList<QByteArrayView> comment = words(line);
        m_frame.energy = value_after(comment, "energy:");
        m_frame.gradient_norm = value_after(comment, "gnorm:");
        m_comment_next = false;
        return;
    }
    const QList<QByteArrayView> fields = words(line);
    if (m_atoms_expected == 0) {
        // A frame begins with its atom count alone on a line; anything else is a velocity line.
        bool ok = false;
        const int count = fields.size() == 1 ? fields[0].toInt(&ok) : 0;
        if (ok && count > 0) {
            // The index advances when a frame is complete, so an unfinished one uses up no number.
            m_frame = TrajectoryFrame{m_next_index, 0, 0, {}};
            m_frame.atoms.reserve(count);
            m_atoms_expected = count;
            m_comment_next = true;
        }
        return;
    }
    if (fields.size() >= 4) {
        m_frame.atoms.append({QString::fromLatin1(fields[0]), fields[1].toDouble(),
            fields[2].toDouble(), fields[3].toDouble()});
    }
    // A line with fewer than four fields adds no atom but still counts, which keeps the reader in
    // step with the count line.
    if (--m_atoms_expected == 0) {
        ++m_next_index;
        done.append(std::move(m_frame));
    }
}
