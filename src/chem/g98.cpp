/*
 * Reads the text in one forward pass over its lines, with the cursor m_at shared by all steps. The
 * orientation has to be read first, because each block of modes is checked row by row against its
 * atoms. The reading steps return false after storing a reason in m_read.error, and parse() then
 * gives back a result that holds the error alone.
 */
#include "chem/g98.h"

#include "chem/elements.h"
#include "chem/text_lines.h"
#include "tools/tr.h"

using namespace Qt::StringLiterals;

namespace {

// The numbers after "--" in a row such as " Frequencies --  1540.9926   3637.8134".
std::optional<QList<double>> row_values(QByteArrayView line)
{
    // The values are taken from behind the first "--", so a minus sign further along the row stays
    // part of its number.
    const qsizetype dashes = line.indexOf("--");
    QList<double> values;
    for (QByteArrayView field : split_fields(line.sliced(dashes + 2))) {
        bool ok = false;
        values.append(field.toDouble(&ok));
        if (!ok)
            return std::nullopt;
    }
    return values;
}

class G98Parser
{
public:
    // The lines are views into `bytes`, which therefore has to outlive the parser.
    explicit G98Parser(const QByteArray &bytes)
        : m_lines(split_lines(bytes))
    { }

    G98Read parse()
    {
        if (!read_orientation())
            return failed();
        while (m_at < m_lines.size()) {
            const QByteArrayView line = m_lines[m_at].trimmed();
            // A block that was read leaves the cursor on the line after its last atom, so only
            // other lines are stepped over here.
            if (line.startsWith("Frequencies --")) {
                if (!read_block())
                    return failed();
            } else {
                ++m_at;
            }
        }
        if (m_read.modes.isEmpty())
            return fail(Tr::tr("文件里没有振动模式（“Frequencies --”）"));
        return m_read;
    }

private:
    // Drops the atoms and modes gathered so far, so that a failed read never hands out half a
    // result.
    G98Read failed() const { return {{}, {}, m_read.error}; }
    G98Read fail(const QString &error)
    {
        m_read.error = error;
        return failed();
    }
    bool refuse(const QString &error)
    {
        m_read.error = error;
        return false;
    }
    bool refuse_line()
    {
        if (m_at >= m_lines.size())
            return refuse(
                Tr::tr("文件不完整：第%1行后就结束了").arg(line_number(m_lines.size() - 1)));
        return refuse(
            Tr::tr("第%1行读不出：“%2”").arg(line_number(m_at), shown_line(m_lines[m_at])));
    }

    bool read_orientation()
    {
        while (m_at < m_lines.size() && !m_lines[m_at].contains("Standard orientation:"))
            ++m_at;
        if (m_at == m_lines.size())
            return refuse(Tr::tr("文件里没有结构（“Standard orientation:”）"));
        // A rule, two heading lines and a rule, then one row per atom up to the closing rule.
        m_at += 5;
        // With the title at index 10, the rules stand at 11 and 14 and the first atom at 15.
        for (; m_at < m_lines.size() && !m_lines[m_at].trimmed().startsWith("---"); ++m_at) {
            const QList<QByteArrayView> fields = split_fields(m_lines[m_at]);
            bool ok[4] = {};
            Atom atom;
            // A row with another number of fields leaves all four flags false and is refused by
            // the test below.
            if (fields.size() == 6) {
                atom.atomic_number = fields[1].toInt(&ok[0]);
                atom.position = {fields[3].toDouble(&ok[1]), fields[4].toDouble(&ok[2]),
                    fields[5].toDouble(&ok[3])};
            }
            if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || !element(atom.atomic_number))
                return refuse_line();
            m_read.molecule.atoms.append(atom);
        }
        // Without a closing rule the table may be cut short. The jump of five can also put the
        // cursor beyond the size, where the equality fails, but then no atom was read and the
        // second test catches it.
        if (m_at == m_lines.size() || m_read.molecule.atoms.isEmpty())
            return refuse_line();
        return true;
    }

    bool read_block()
    {
        const std::optional<QList<double>> wavenumbers = row_values(m_lines[m_at]);
        if (!wavenumbers || wavenumbers->isEmpty() || wavenumbers->size() > 3)
            return refuse_line();
        // Index of the block's first mode in the whole list: after two blocks of three it is 6, so
        // the columns of the third block fill modes 6, 7 and 8.
        const qsizetype first = m_read.modes.size();
        for (double wavenumber : *wavenumbers)
            m_read.modes.append({wavenumber, 0, {}});
        bool has_intensities = false;
        for (++m_at; m_at < m_lines.size(); ++m_at) {
            const QByteArrayView line = m_lines[m_at].trimmed();
            if (line.startsWith("IR Inten")) {
                const std::optional<QList<double>> intensities = row_values(line);
                if (!intensities || intensities->size() != wavenumbers->size())
                    return refuse_line();
                for (qsizetype mode = 0; mode < intensities->size(); ++mode)
                    m_read.modes[first + mode].ir_intensity = (*intensities)[mode];
                has_intensities = true;
            } else if (line.startsWith("Atom")) {
                break;
            } else if (!line.contains("--") || line.startsWith("Frequencies")) {
                // Other rows before the atom table are passed over as long as they carry "--"; a
                // line without it, or a second frequency row, means the table's heading is
                // missing.
                return refuse_line();
            }
        }
        // The lines may have run out as well; if the intensities were there, that shows at the
        // first atom below, whose fields are then empty.
        if (!has_intensities)
            return refuse_line();
        ++m_at;
        for (const Atom &atom : m_read.molecule.atoms) {
            const QList<QByteArrayView> fields
                = m_at < m_lines.size() ? split_fields(m_lines[m_at]) : QList<QByteArrayView>();
            // Two leading fields and three per mode make 11 for three modes and 5 for one. A
            // number that cannot be read becomes 0, which matches no atom, since the orientation
            // accepts known elements only.
            if (fields.size() != 2 + 3 * wavenumbers->size()
                || fields[1].toInt() != atom.atomic_number)
                return refuse_line();
            for (qsizetype mode = 0; mode < wavenumbers->size(); ++mode) {
                double xyz[3];
                for (int axis = 0; axis < 3; ++axis) {
                    bool ok = false;
                    // The columns run x, y, z mode by mode: y of the second mode is field 2 + 3 +
                    // 1 = 6.
                    xyz[axis] = fields[2 + 3 * mode + axis].toDouble(&ok);
                    if (!ok)
                        return refuse_line();
                }
                m_read.modes[first + mode].displacements.append({xyz[0], xyz[1], xyz[2]});
            }
            ++m_at;
        }
        return true;
    }

    const QList<QByteArrayView> m_lines;
    qsizetype m_at = 0;
    G98Read m_read;
};

} // namespace

G98Read read_g98(const QByteArray &bytes)
{
    return G98Parser(bytes).parse();
}
