/*
 * Turns Molden text into atoms, basis shells and orbitals, and answers a few small questions about
 * the result. One cursor, m_at, walks the split lines: parse() steps over section headers and
 * hands the known sections to readers, which leave the cursor on the next header or at the end. A
 * reader that refuses a line stores a message naming it and returns false, and the read then comes
 * back with an empty file. Because sections may come in any order, checks that need more than one
 * of them wait until all lines are consumed.
 */
#include "orbitals/molden_file.h"

#include "chem/elements.h"
#include "chem/text_lines.h"
#include "orbitals/atomic_units.h"
#include "tools/tr.h"

#include <QFile>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A number as Fortran may write it, also with a "D" exponent.
std::optional<double> fortran_number(QByteArrayView field)
{
    QByteArray text = field.toByteArray();
    text.replace('D', 'E').replace('d', 'e');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<int> whole_number(QByteArrayView field)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// -1 stands for every other type, such as "f" or "sp", and makes read_shell() refuse the line.
int shell_l(QByteArrayView type)
{
    const QByteArray lower = type.toByteArray().toLower();
    return lower == "s" ? 0 : lower == "p" ? 1 : lower == "d" ? 2 : -1;
}

class MoldenParser
{
public:
    explicit MoldenParser(const QByteArray &bytes)
        : m_lines(split_lines(bytes))
    { }

    MoldenRead parse()
    {
        // Set as soon as the header is met, so an empty section counts as present here and is left
        // to check_whole().
        bool has[3] = {};
        while (m_at < m_lines.size()) {
            const QByteArrayView line = m_lines[m_at].trimmed();
            if (!line.startsWith('[')) {
                ++m_at; // a line of a skipped section
                continue;
            }
            const qsizetype close = line.indexOf(']');
            if (close < 0)
                return failed_line();
            const QByteArray name = line.sliced(1, close - 1).trimmed().toByteArray().toLower();
            const QByteArray rest = line.sliced(close + 1).trimmed().toByteArray().toLower();
            // The cursor moves past the header before a reader runs, because at_section_end()
            // would otherwise stop at once on the header's own bracket.
            const qsizetype header = m_at++;
            bool ok = true;
            if (name == "atoms") {
                has[0] = true;
                ok = read_atoms(rest, header);
            } else if (name == "gto") {
                has[1] = true;
                ok = read_gto();
            } else if (name == "mo") {
                has[2] = true;
                // Only noted, since the header may come before or after the shells, and it matters
                // only if there is a d shell. The prefix match also takes in names such as "5d7f"
                // and "5d10f".
                ok = read_mo();
            } else if (name.startsWith("5d")) {
                m_spherical_d_line = header;
            }
            if (!ok)
                return failed();
        }
        const char *missing = !has[0] ? "[Atoms]" : !has[1] ? "[GTO]" : !has[2] ? "[MO]" : nullptr;
        if (missing)
            return fail(Tr::tr("文件里没有 %1 一节").arg(QString::fromLatin1(missing)));
        if (!check_whole())
            return failed();
        return {m_file, {}};
    }

private:
    MoldenRead failed() const { return {{}, m_error}; }
    MoldenRead fail(const QString &error)
    {
        m_error = error;
        return failed();
    }
    MoldenRead failed_line()
    {
        refuse_line();
        return failed();
    }
    bool refuse(const QString &error)
    {
        m_error = error;
        return false;
    }
    bool refuse_line() { return refuse_line_at(m_at); }
    // A cursor past the last line means the text ended within a shell, so the message names the
    // last line there is instead of indexing beyond the list.
    bool refuse_line_at(qsizetype at)
    {
        if (at >= m_lines.size())
            return refuse(
                Tr::tr("文件不完整：第%1行后就结束了").arg(line_number(m_lines.size() - 1)));
        return refuse(Tr::tr("第%1行读不出：“%2”").arg(line_number(at), shown_line(m_lines[at])));
    }
    bool at_section_end() const
    {
        return m_at >= m_lines.size() || m_lines[m_at].trimmed().startsWith('[');
    }

    // "name number Z x y z" per atom.
    bool read_atoms(const QByteArray &unit, qsizetype header)
    {
        // Positions are kept in Bohr, so Å are divided by the length of one Bohr. A header without
        // a unit is refused rather than guessed at.
        double to_bohr = 1;
        if (unit == "angs")
            to_bohr = 1 / angstrom_per_bohr;
        else if (unit != "au")
            return refuse_line_at(header);
        for (; !at_section_end(); ++m_at) {
            const QList<QByteArrayView> fields = split_fields(m_lines[m_at]);
            if (fields.isEmpty())
                continue;
            if (fields.size() != 6)
                return refuse_line();
            // The name and number in fields 0 and 1 are not used: shells refer to an atom by its
            // place in this list.
            const std::optional<int> number = whole_number(fields[2]);
            const std::optional<double> x = fortran_number(fields[3]),
                                        y = fortran_number(fields[4]),
                                        z = fortran_number(fields[5]);
            if (!number || !element(*number) || !x || !y || !z)
                return refuse_line();
            m_file.atoms.append(MoldenAtom{*number, {*x * to_bohr, *y * to_bohr, *z * to_bohr}});
        }
        return true;
    }

    // Per atom a line "atom 0", its shells "type primitives scale" each followed by its
    // primitives "exponent coefficient", and a blank line.
    bool read_gto()
    {
        // -1 means that an atom line is expected next. A blank line brings this state back, so
        // several in a row do no harm, while a shell straight after a blank line is refused, its
        // type being no number.
        int atom = -1;
        while (!at_section_end()) {
            const QList<QByteArrayView> fields = split_fields(m_lines[m_at]);
            if (fields.isEmpty()) {
                atom = -1;
                ++m_at;
                continue;
            }
            if (atom < 0) {
                const std::optional<int> index = whole_number(fields[0]);
                if (fields.size() > 2 || !index || *index < 1)
                    return refuse_line();
                // The file counts atoms from 1, the list from 0. Whether the atom exists cannot be
                // told yet, as [Atoms] may come later.
                atom = *index - 1;
                ++m_at;
                continue;
            }
            if (!read_shell(atom, fields))
                return false;
        }
        return true;
    }

    // Reads the primitives that follow the shell's line, already split into `fields`, and leaves
    // the cursor on the line after the last one. The shell is appended only when complete,
    // together with its line index, so m_file.shells and m_shell_lines stay parallel.
    bool read_shell(int atom, const QList<QByteArrayView> &fields)
    {
        const int l = shell_l(fields[0]);
        const int count = fields.size() >= 2 ? whole_number(fields[1]).value_or(0) : 0;
        const std::optional<double> scale
            = fields.size() == 3 ? fortran_number(fields[2]) : std::optional(1.0);
        if (fields.size() > 3 || l < 0 || count < 1 || !scale || *scale <= 0)
            return refuse_line();
        MoldenShell shell{atom, l, {}};
        for (++m_at; shell.primitives.size() < count; ++m_at) {
            // Past the end of the text the fields are empty, so a truncated shell is refused like
            // a malformed line.
            const QList<QByteArrayView> primitive
                = m_at < m_lines.size() ? split_fields(m_lines[m_at]) : QList<QByteArrayView>();
            const std::optional<double> exponent
                = primitive.size() == 2 ? fortran_number(primitive[0]) : std::nullopt;
            const std::optional<double> coefficient
                = primitive.size() == 2 ? fortran_number(primitive[1]) : std::nullopt;
            if (!exponent || *exponent <= 0 || !coefficient)
                return refuse_line();
            // The scale factor acts on the exponent by its square: exponent 0.5 with scale 2 is
            // stored as 2.
            shell.primitives.append(MoldenPrimitive{*exponent * *scale * *scale, *coefficient});
        }
        m_file.shells.append(shell);
        // The cursor now stands count + 1 lines beyond the shell's line: a shell at index 10 with
        // 3 primitives ends at 14, and 14 − 3 − 1 = 10.
        m_shell_lines.append(m_at - count - 1);
        return true;
    }

    // Per orbital the lines "Sym=", "Ene=", "Spin=", "Occup=" in any order, then its
    // coefficients "index value".
    bool read_mo()
    {
        bool in_coefficients = true; // the first keyword starts an orbital
        for (; !at_section_end(); ++m_at) {
            const QByteArrayView line = m_lines[m_at].trimmed();
            if (line.isEmpty())
                continue;
            const qsizetype equals = line.indexOf('=');
            if (equals >= 0) {
                // A keyword after coefficients opens the next orbital, while further keywords
                // before any coefficient belong to the same one. The two appends keep
                // m_orbital_lines parallel to m_file.orbitals.
                if (in_coefficients) {
                    m_file.orbitals.append(MoldenOrbital{});
                    m_orbital_lines.append(m_at);
                    in_coefficients = false;
                }
                if (!read_keyword(line.first(equals).trimmed().toByteArray().toLower(),
                        line.sliced(equals + 1).trimmed()))
                    return refuse_line();
                continue;
            }
            const QList<QByteArrayView> fields = split_fields(line);
            const std::optional<int> index
                = fields.size() == 2 ? whole_number(fields[0]) : std::nullopt;
            const std::optional<double> value
                = fields.size() == 2 ? fortran_number(fields[1]) : std::nullopt;
            if (m_file.orbitals.isEmpty() || !index || *index < 1 || !value)
                return refuse_line();
            // Values go by index, not by order, and a gap reads as zero: indices 1 and 4 alone
            // give four entries with zeros in the second and third. A repeated index keeps its
            // last value.
            QList<double> &coefficients = m_file.orbitals.last().coefficients;
            if (coefficients.size() < *index)
                coefficients.resize(*index);
            coefficients[*index - 1] = *value;
            in_coefficients = true;
        }
        return true;
    }

    // Stores one property in the newest orbital; read_mo() has made sure there is one. A false
    // return discards the whole read, so the 0 put in for an unreadable number never reaches a
    // caller.
    bool read_keyword(const QByteArray &key, QByteArrayView value)
    {
        MoldenOrbital &orbital = m_file.orbitals.last();
        if (key == "ene") {
            const std::optional<double> energy = fortran_number(value);
            orbital.energy_hartree = energy.value_or(0);
            return energy.has_value();
        }
        if (key == "occup") {
            const std::optional<double> occupation = fortran_number(value);
            orbital.occupation = occupation.value_or(0);
            return occupation.has_value() && *occupation >= 0;
        }
        if (key == "spin") {
            const QByteArray spin = value.toByteArray().toLower();
            orbital.spin = spin == "beta" ? Spin::beta : Spin::alpha;
            return spin == "alpha" || spin == "beta";
        }
        return true; // Sym= and whatever else a program adds
    }

    // What only the whole file can tell: shells on existing atoms, coefficients for existing
    // functions.
    bool check_whole()
    {
        for (qsizetype shell = 0; shell < m_file.shells.size(); ++shell) {
            const MoldenShell &read = m_file.shells[shell];
            if (read.atom >= m_file.atoms.size())
                return refuse(
                    Tr::tr("第%1行的基函数属于不存在的原子 %2")
                        .arg(line_number(m_shell_lines[shell]), QString::number(read.atom + 1)));
            if (read.l == 2 && m_spherical_d_line >= 0)
                return refuse(Tr::tr("第%1行：球谐 d 函数（[5D]）读不了，只读笛卡尔 d 函数")
                                  .arg(line_number(m_spherical_d_line)));
        }
        if (m_file.shells.isEmpty())
            return refuse(Tr::tr("文件的 [GTO] 一节没有基函数"));
        if (m_file.orbitals.isEmpty())
            return refuse(Tr::tr("文件的 [MO] 一节没有轨道"));
        const int functions = function_count(m_file.shells);
        for (qsizetype orbital = 0; orbital < m_file.orbitals.size(); ++orbital) {
            QList<double> &coefficients = m_file.orbitals[orbital].coefficients;
            // Too many coefficients cannot be matched to functions and are refused, but too few
            // are padded below. One s and one p shell make 4 functions, so 5 coefficients fail and
            // 3 gain a zero.
            if (coefficients.size() > functions || coefficients.isEmpty())
                return refuse(
                    Tr::tr("第%1行起的轨道有 %2 个系数，基函数却有 %3 个")
                        .arg(line_number(m_orbital_lines[orbital]),
                            QString::number(coefficients.size()), QString::number(functions)));
            // The format lets a program leave out coefficients that are zero.
            coefficients.resize(functions);
        }
        return true;
    }

    // Views own no bytes, so the text given to the constructor must outlive the parser.
    const QList<QByteArrayView> m_lines;
    qsizetype m_at = 0;
    MoldenFile m_file;
    QString m_error;
    qsizetype m_spherical_d_line = -1;
    QList<qsizetype> m_shell_lines;
    QList<qsizetype> m_orbital_lines;
};

} // namespace

// Counts the ways to share l powers among x, y and z: l = 2 gives 3 · 4 / 2 = 6.
int cartesian_count(int l)
{
    return (l + 1) * (l + 2) / 2;
}

int function_count(const QList<MoldenShell> &shells)
{
    int count = 0;
    for (const MoldenShell &shell : shells)
        count += cartesian_count(shell.l);
    return count;
}

// Compares energies rather than positions, so the orbitals need not be sorted; of two with equal
// energy the earlier wins. Any occupation above zero counts, also a fraction.
qsizetype highest_occupied(const QList<MoldenOrbital> &orbitals, Spin spin)
{
    qsizetype found = -1;
    for (qsizetype index = 0; index < orbitals.size(); ++index) {
        const MoldenOrbital &orbital = orbitals[index];
        if (orbital.spin == spin && orbital.occupation > 0
            && (found < 0 || orbital.energy_hartree > orbitals[found].energy_hartree))
            found = index;
    }
    return found;
}

MoldenRead parse_molden(const QByteArray &bytes)
{
    return MoldenParser(bytes).parse();
}

MoldenRead read_molden(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, Tr::tr("打不开 %1：%2").arg(path, file.errorString())};
    return parse_molden(file.readAll());
}

// Undoes the scaling of read_atoms() with the same constant and keeps the atoms in the file's
// order, so an index into one list fits the other.
Molecule molecule_of(const MoldenFile &file)
{
    Molecule molecule;
    for (const MoldenAtom &atom : file.atoms) {
        const Vec3 &p = atom.position_bohr;
        molecule.atoms.append(Atom{atom.atomic_number,
            {p.x * angstrom_per_bohr, p.y * angstrom_per_bohr, p.z * angstrom_per_bohr}});
    }
    return molecule;
}
