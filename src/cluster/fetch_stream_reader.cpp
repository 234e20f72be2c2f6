/*
 * Splits one byte stream into a list of files and their contents, passing the contents on to the
 * staging object. The reader moves one way through three states: it searches for the token,
 * collects header lines until "data", then counts bytes through the listed files in order. Pieces
 * may be cut anywhere, so partial headers and the rest of the current file carry over between
 * calls. The first error sticks and makes further input ignored, and finish() must be called after
 * the last piece to tell a complete stream from a truncated one.
 */
#include "cluster/fetch_stream_reader.h"

#include "tools/tr.h"

using namespace Qt::StringLiterals;

namespace {

// Far longer than any header line; a longer one means the stream is not what it should be.
constexpr qsizetype longest_header = 64 * 1024;

QString cut_short()
{
    return Tr::tr("从登录节点收到的文件不完整。");
}

} // namespace

// The blank belongs to the search key, so a longer word that merely begins with the token does not
// match. The staging object is held by reference and has to outlive the reader.
FetchStreamReader::FetchStreamReader(QByteArray token, StagedFiles &files)
    : m_header(std::move(token) + ' ')
    , m_files(files)
{ }

bool FetchStreamReader::feed(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && m_error.isEmpty()) {
        if (m_expect == Expect::Body) {
            if (m_current >= m_listed.size())
                return fail(cut_short()); // bytes after the last file
            // Takes no more than the current file still lacks. With files of 3 and 4 bytes, a
            // 5-byte piece gives 3 to the first file and 2 to the second, leaving m_left at 2.
            const qsizetype taken = qsizetype(std::min<qint64>(m_left, bytes.size()));
            if (const QString why = m_files.append(bytes.first(taken)); !why.isEmpty())
                return fail(why);
            bytes = bytes.sliced(taken);
            m_left -= taken;
            if (m_left == 0) {
                if (const QString why = m_files.end(); !why.isEmpty())
                    return fail(why);
                ++m_current;
                // The result can be ignored here because a failure sets m_error, which ends the
                // loop.
                next_file();
            }
            continue;
        }
        const qsizetype line_end = bytes.indexOf('\n');
        m_line += line_end < 0 ? bytes : bytes.first(line_end + 1);
        bytes = line_end < 0 ? QByteArrayView() : bytes.sliced(line_end + 1);
        if (m_expect == Expect::Start) {
            const qsizetype at = m_line.indexOf(m_header);
            // Searched for anywhere in the line, since start-up output without a final newline can
            // stand directly before the token.
            if (at < 0) {
                // Noise: only what could be the start of a header is kept.
                m_line = line_end >= 0 ? QByteArray() : m_line.right(m_header.size() - 1);
                continue;
            }
            m_line.remove(0, at);
            m_expect = Expect::Header;
        }
        // A partial line is compared only as far as it has arrived, so a wrong start fails without
        // waiting for the newline.
        if (!m_line.startsWith(m_header.first(std::min(m_line.size(), m_header.size())))
            || m_line.size() > longest_header)
            return fail(cut_short());
        if (!m_line.endsWith('\n'))
            continue;
        const QByteArray line = m_line.sliced(m_header.size(), m_line.size() - m_header.size() - 1);
        m_line.clear();
        if (!read_header(line))
            return fail(cut_short());
    }
    return m_error.isEmpty();
}

bool FetchStreamReader::read_header(const QByteArray &line)
{
    if (line == "data") {
        qint64 bytes = 0;
        for (const Listed &file : std::as_const(m_listed))
            bytes += file.size;
        m_files.expect(int(m_listed.size()), bytes);
        m_expect = Expect::Body;
        m_current = 0;
        return next_file();
    }
    // Only the first blank separates, so "12 a b.xyz" is a file of 12 bytes named "a b.xyz".
    const qsizetype blank = line.indexOf(' ');
    bool ok = false;
    const qint64 size = line.left(blank).toLongLong(&ok);
    if (blank < 0 || !ok || size < 0)
        return false;
    m_listed.append({QString::fromUtf8(line.sliced(blank + 1)), size});
    return true;
}

bool FetchStreamReader::next_file()
{
    // Files of size 0 are begun and ended within this loop, because no later byte would arrive to
    // end them.
    for (; m_current < m_listed.size(); ++m_current) {
        // A write that fails is the first error, which a malformed stream's text does not replace.
        if (const QString why = m_files.begin(m_listed[m_current].name); !why.isEmpty())
            return fail(why);
        m_left = m_listed[m_current].size;
        if (m_left > 0)
            return true;
        if (const QString why = m_files.end(); !why.isEmpty())
            return fail(why);
    }
    return true;
}

bool FetchStreamReader::finish()
{
    // Complete means that "data" was seen and m_current has passed the last file; an empty list
    // therefore needs only the "data" line.
    if (m_error.isEmpty() && (m_expect != Expect::Body || m_current < m_listed.size()))
        fail(cut_short());
    return m_error.isEmpty();
}

bool FetchStreamReader::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}
