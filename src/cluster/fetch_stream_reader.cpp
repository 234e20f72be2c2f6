#include "cluster/fetch_stream_reader.h"

using namespace Qt::StringLiterals;

namespace {

// Far longer than any header line; a longer one means the stream is not what it should be.
constexpr qsizetype longest_header = 64 * 1024;

} // namespace

FetchStreamReader::FetchStreamReader(QByteArray token, StagedFiles &files)
    : m_header(std::move(token) + ' ')
    , m_files(files)
{ }

bool FetchStreamReader::feed(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && m_error.isEmpty()) {
        if (m_expect == Expect::Body) {
            const qsizetype taken = qsizetype(std::min<qint64>(m_left, bytes.size()));
            if (const QString why = m_files.append(bytes.first(taken)); !why.isEmpty())
                return fail(why);
            bytes = bytes.sliced(taken);
            m_left -= taken;
            if (m_left == 0) {
                if (const QString why = m_files.end(); !why.isEmpty())
                    return fail(why);
                m_expect = Expect::Header;
            }
            continue;
        }
        const qsizetype line_end = bytes.indexOf('\n');
        m_line += line_end < 0 ? bytes : bytes.first(line_end + 1);
        bytes = line_end < 0 ? QByteArrayView() : bytes.sliced(line_end + 1);
        if (m_expect == Expect::Start) {
            const qsizetype at = m_line.indexOf(m_header);
            if (at < 0) {
                // Noise: only what could be the start of a header is kept.
                m_line = line_end >= 0 ? QByteArray() : m_line.right(m_header.size() - 1);
                continue;
            }
            m_line.remove(0, at);
            m_expect = Expect::Header;
        }
        if (!m_line.startsWith(m_header.first(std::min(m_line.size(), m_header.size()))))
            return fail(u"从登录节点收到的文件不完整。"_s);
        if (m_line.size() > longest_header)
            return fail(u"从登录节点收到的文件不完整。"_s);
        if (!m_line.endsWith('\n'))
            continue;
        const QByteArray line = m_line.sliced(m_header.size(), m_line.size() - m_header.size() - 1);
        m_line.clear();
        if (!read_header(line))
            return fail(u"从登录节点收到的文件不完整。"_s);
    }
    return m_error.isEmpty();
}

bool FetchStreamReader::read_header(const QByteArray &line)
{
    const QList<QByteArray> words = line.split(' ');
    bool ok = false;
    if (!m_listed) {
        // The list comes first: how many files and bytes follow.
        if (words.size() != 3 || words[0] != "files")
            return false;
        bool bytes_ok = false;
        const int files = words[1].toInt(&ok);
        const qint64 bytes = words[2].toLongLong(&bytes_ok);
        if (!ok || !bytes_ok || files < 0 || bytes < 0)
            return false;
        m_files.expect(files, bytes);
        m_listed = true;
        return true;
    }
    const qsizetype blank = line.indexOf(' ');
    m_left = line.left(blank).toLongLong(&ok);
    if (blank < 0 || !ok || m_left < 0)
        return false;
    // A write that fails is the first error, which a malformed stream's text does not replace.
    if (const QString why = m_files.begin(QString::fromUtf8(line.sliced(blank + 1)));
        !why.isEmpty())
        return fail(why);
    if (m_left > 0) {
        m_expect = Expect::Body;
        return true;
    }
    const QString why = m_files.end();
    return why.isEmpty() || fail(why);
}

bool FetchStreamReader::finish()
{
    if (m_error.isEmpty()
        && (!m_listed || m_expect != Expect::Header || !m_line.isEmpty()
            || m_files.progress().files_done != m_files.progress().files))
        fail(u"从登录节点收到的文件不完整。"_s);
    return m_error.isEmpty();
}

bool FetchStreamReader::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}
