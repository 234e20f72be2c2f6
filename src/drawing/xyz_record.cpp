/*
 * Reads a molecule file from front to back and returns a message for the first thing wrong with
 * it. A small reader strips line ends and counts lines so that messages can name the place, and
 * stateless helpers judge one atom line each.
 */
#include "drawing/xyz_record.h"

#include "tools/tr.h"

#include <QList>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

bool is_element(QByteArrayView symbol)
{
    if (symbol.isEmpty() || symbol.size() > 3)
        return false;
    // Only the form is checked, not a table of elements: "Xx" passes, "6" does not.
    for (const char c : symbol) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

bool is_atom_line(const QByteArray &line)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() != 4 || !is_element(fields[0]))
        return false;
    for (qsizetype i = 1; i < 4; ++i) {
        bool ok = false;
        const double value = fields[i].toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return false;
    }
    return true;
}

// The file's lines one at a time, without their line ends, remembering whether each had one.
class Lines
{
public:
    explicit Lines(QIODevice &file)
        : m_file(file)
    { }

    bool next()
    {
        if (m_file.atEnd())
            return false;
        m_line = m_file.readLine();
        ++m_number;
        m_ended = m_line.endsWith('\n');
        // The line feed goes first, so that the carriage return of a CR LF pair is then last and
        // can be removed too.
        if (m_ended)
            m_line.chop(1);
        if (m_line.endsWith('\r'))
            m_line.chop(1);
        return true;
    }

    const QByteArray &line() const { return m_line; }
    bool ended() const { return m_ended; }
    QString number() const { return QString::number(m_number); }

private:
    QIODevice &m_file;
    QByteArray m_line;
    int m_number = 0;
    bool m_ended = false;
};

} // namespace

std::optional<QString> xyz_record_problem(QIODevice &file)
{
    Lines lines(file);
    if (!lines.next())
        return Tr::tr("文件是空的");
    bool ok = false;
    const int count = lines.line().trimmed().toInt(&ok);
    if (!ok || count <= 0)
        return Tr::tr("第 1 行不是原子数");
    // The result can be ignored: if the title is missing, the next read fails as well and reports
    // 0 coordinate lines.
    lines.next(); // the title, which may be anything
    for (int atom = 0; atom < count; ++atom) {
        if (!lines.next()) {
            return Tr::tr("声明了 %1 个原子，却只有 %2 行坐标")
                .arg(QString::number(count), QString::number(atom));
        }
        // Checked before the content because a cut number can still parse: "1.25" cut to "1.2"
        // would pass as a coordinate.
        if (!lines.ended())
            return Tr::tr("第 %1 行在中途断开").arg(lines.number());
        if (!is_atom_line(lines.line()))
            return Tr::tr("第 %1 行不是原子坐标").arg(lines.number());
    }
    while (lines.next()) {
        if (!lines.line().trimmed().isEmpty())
            return Tr::tr("第 %1 行起还有内容，一次只能导出一个分子").arg(lines.number());
    }
    return std::nullopt;
}
