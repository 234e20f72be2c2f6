#include "chem/xyz.h"

#include "chem/elements.h"
#include "chem/text_lines.h"
#include "tools/tr.h"

#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QByteArray byte_order_mark = "\xEF\xBB\xBF";

// A real number as Fortran reads it, and so xtb: an exponent may be written with E, D or Q, or
// with its sign alone ("1.5-3"). Nothing else may follow it.
std::optional<double> fortran_number(QByteArrayView field)
{
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    qsizetype at = 0;
    if (at < field.size() && (field[at] == '+' || field[at] == '-'))
        ++at;
    qsizetype digits = 0;
    while (at < field.size() && is_digit(field[at]))
        ++at, ++digits;
    if (at < field.size() && field[at] == '.') {
        ++at;
        while (at < field.size() && is_digit(field[at]))
            ++at, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    QByteArray number = field.first(at).toByteArray();
    if (at < field.size()) {
        const char letter = field[at];
        if (QByteArrayView("EeDdQq").contains(letter))
            ++at;
        else if (letter != '+' && letter != '-')
            return std::nullopt;
        const qsizetype exponent = at;
        if (at < field.size() && (field[at] == '+' || field[at] == '-'))
            ++at;
        const qsizetype exponent_digits = at;
        while (at < field.size() && is_digit(field[at]))
            ++at;
        if (at == exponent_digits || at != field.size())
            return std::nullopt;
        number += 'e' + field.sliced(exponent).toByteArray();
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool read_numbers(const QList<QByteArrayView> &fields, qsizetype first, double *numbers)
{
    for (qsizetype at = 0; at < 3; ++at) {
        const std::optional<double> number = fortran_number(fields[first + at]);
        if (!number)
            return false;
        numbers[at] = *number;
    }
    return true;
}

struct AtomLine
{
    bool readable = false; // a label and three finite coordinates
    AtomLabel label;
    Atom atom;
};

AtomLine read_atom_line(QByteArrayView line)
{
    const QList<QByteArrayView> fields = split_fields(line);
    AtomLine result;
    double xyz[3];
    if (fields.size() < 4 || !read_numbers(fields, 1, xyz))
        return result;
    result.readable = true;
    result.label = read_atom_label(fields[0]);
    result.atom = {result.label.atomic_number.value_or(0), {xyz[0], xyz[1], xyz[2]}};
    return result;
}

// xtb.trj written with "velo= true" follows each frame's atoms with one line per atom holding
// only the three components of its velocity.
bool is_velocity_line(QByteArrayView line)
{
    const QList<QByteArrayView> fields = split_fields(line);
    double velocity[3];
    return fields.size() == 3 && read_numbers(fields, 0, velocity);
}

// The index just past the end of `line` and the line break after it, within `bytes`.
qsizetype past_line(QByteArrayView bytes, QByteArrayView line)
{
    qsizetype end = line.data() + line.size() - bytes.data();
    if (end < bytes.size() && bytes[end] == '\r')
        ++end;
    if (end < bytes.size() && bytes[end] == '\n')
        ++end;
    return end;
}

struct Parsed
{
    QList<XyzFrame> frames;
    qsizetype lines_used = 0; // up to the end of the last frame in `frames`
    QString error;
    // Whether the frames are followed by velocity lines, once a frame has shown it.
    std::optional<bool> velocities;
};

// What is known of the lines parse_frames() is given.
struct Lines
{
    QByteArrayView bytes; // that the lines lie in
    qint64 offset = 0; // of `bytes` in the file
    qsizetype first_line_number = 0; // of the first line in the file, from 0
    // False: the file may still be growing and every line given is complete. A frame then
    // counts once its last line is there, but until the first frame has shown whether
    // velocities follow the atoms, only once the line after it shows it is over. Running out of
    // lines inside a frame is then no error.
    bool whole_file = true;
    // Text after the last frame ends the file instead of being refused (files people choose).
    bool text_may_follow = false;
};

Parsed parse_frames(
    const QList<QByteArrayView> &lines, const Lines &given, std::optional<bool> velocities = {})
{
    Parsed parsed;
    parsed.velocities = velocities;
    const auto fail = [&](const QString &error) {
        parsed.error = error;
        return parsed;
    };
    const auto number
        = [&given](qsizetype index) { return line_number(given.first_line_number + index); };
    qsizetype at = 0;
    qsizetype count_line = -1;
    qsizetype count = 0;
    while (true) {
        while (at < lines.size() && lines[at].trimmed().isEmpty())
            ++at;
        if (at == lines.size())
            return parsed;
        bool is_count = false;
        const qlonglong written = split_fields(lines[at]).first().toLongLong(&is_count);
        if (!is_count || written < 0) {
            const bool atom = read_atom_line(lines[at]).readable;
            if (count_line >= 0 && atom) {
                return fail(Tr::tr("第%1行写着%2个原子，但第%3行又多出一个原子")
                                .arg(number(count_line), QString::number(count), number(at)));
            }
            if (count_line >= 0 && given.text_may_follow)
                return parsed;
            return fail(
                Tr::tr("第%1行应是原子数，却是“%2”").arg(number(at), shown_line(lines[at])));
        }
        if (written == 0)
            return fail(Tr::tr("第%1行的原子数是0，没有原子").arg(number(at)));
        count_line = at;
        count = written;

        XyzFrame frame;
        if (count_line + 1 < lines.size())
            frame.comment = QString::fromUtf8(lines[count_line + 1]);
        frame.molecule.atoms.reserve(std::min<qsizetype>(count, lines.size()));
        at = count_line + 2;
        while (frame.molecule.atoms.size() < count) {
            if (at >= lines.size() && !given.whole_file)
                return parsed;
            if (at >= lines.size() || lines[at].trimmed().isEmpty()) {
                return fail(Tr::tr("第%1行写着%2个原子，但只有%3个原子行")
                                .arg(number(count_line), QString::number(count),
                                    QString::number(frame.molecule.atoms.size())));
            }
            const AtomLine atom = read_atom_line(lines[at]);
            const QString label = QString::fromUtf8(split_fields(lines[at]).first());
            if (!atom.readable) {
                return fail(Tr::tr("第%1行读不出原子（应为元素符号和三个坐标）：“%2”")
                                .arg(number(at), shown_line(lines[at])));
            }
            if (!atom.label.atomic_number)
                return fail(Tr::tr("第%1行的元素符号“%2”无法识别").arg(number(at), label));
            if (atom.label.letters_apart) {
                return fail(
                    Tr::tr("第%1行的原子标签“%2”会被 xtb 读成 %3（它把隔开的两个字母拼成元素符号）")
                        .arg(number(at), label,
                            QLatin1StringView(element(*atom.label.atomic_number)->symbol)));
            }
            frame.molecule.atoms.append(atom.atom);
            ++at;
        }
        if (at == lines.size() && !given.whole_file && parsed.velocities != false)
            return parsed;
        if (at < lines.size() && !parsed.velocities)
            parsed.velocities = is_velocity_line(lines[at]);
        if (at < lines.size() && is_velocity_line(lines[at])) {
            const qsizetype first_velocity = at;
            while (at < lines.size() && at - first_velocity < count && is_velocity_line(lines[at]))
                ++at;
            if (at - first_velocity < count) {
                if (at == lines.size() && !given.whole_file)
                    return parsed;
                return fail(Tr::tr("第%1行写着%2个原子，但其后的速度只有%3行")
                                .arg(number(count_line), QString::number(count),
                                    QString::number(at - first_velocity)));
            }
        }
        const char *first = lines[count_line].data();
        frame.place = {given.offset + (first - given.bytes.data()),
            lines[at - 1].data() + lines[at - 1].size() - first};
        parsed.frames.append(frame);
        parsed.lines_used = at;
    }
}

} // namespace

XyzRead read_xyz(const QByteArray &bytes)
{
    if (bytes.startsWith(byte_order_mark)) {
        return {{},
            Tr::tr("文件开头有 UTF-8 的字节顺序标记（BOM），xtb 读不了这样的文件，请另存为不带 BOM "
                   "的文本")};
    }
    Parsed parsed = parse_frames(split_lines(bytes), {bytes, 0, 0, true, true});
    if (parsed.error.isEmpty() && parsed.frames.isEmpty())
        parsed.error = Tr::tr("文件是空的，没有原子");
    if (!parsed.error.isEmpty())
        return {{}, parsed.error};
    return {parsed.frames, {}};
}

QList<XyzFrame> TrajectoryStream::feed(QByteArrayView appended)
{
    if (!m_error.isEmpty())
        return {};
    m_pending += appended;
    // Only whole lines are parsed; a CR at the very end may be the first half of CR LF.
    qsizetype complete = m_pending.size();
    while (complete > 0 && m_pending[complete - 1] != '\n' && m_pending[complete - 1] != '\r')
        --complete;
    if (complete > 0 && m_pending[complete - 1] == '\r')
        --complete;
    const QByteArrayView whole_lines = QByteArrayView(m_pending).first(complete);
    const QList<QByteArrayView> lines = split_lines(whole_lines);
    const Parsed parsed = parse_frames(
        lines, {whole_lines, m_bytes_before, m_lines_before, false, false}, m_velocities);
    m_velocities = parsed.velocities;
    if (!parsed.error.isEmpty()) {
        m_error = parsed.error;
        return {};
    }
    if (parsed.lines_used > 0) {
        const qsizetype used = past_line(m_pending, lines[parsed.lines_used - 1]);
        m_pending.remove(0, used);
        m_lines_before += parsed.lines_used;
        m_bytes_before += used;
    }
    m_frames_read += parsed.frames.size();
    return parsed.frames;
}

XyzRead TrajectoryStream::finish()
{
    if (!m_error.isEmpty())
        return {{}, m_error};
    const Parsed parsed = parse_frames(
        split_lines(m_pending), {m_pending, m_bytes_before, m_lines_before, true, false});
    m_bytes_before += m_pending.size();
    m_pending.clear();
    if (!parsed.error.isEmpty()) {
        m_error = parsed.error;
        return {{}, m_error};
    }
    if (parsed.frames.isEmpty() && m_frames_read == 0)
        return {{}, Tr::tr("文件是空的，没有原子")};
    m_frames_read += parsed.frames.size();
    return {parsed.frames, {}};
}

std::optional<FrameEnergy> frame_energy(const QString &comment)
{
    static const QRegularExpression energy(uR"(\benergy:\s*(\S+))"_s);
    static const QRegularExpression gnorm(uR"(\bgnorm:\s*(\S+))"_s);
    const QRegularExpressionMatch energy_match = energy.match(comment);
    if (!energy_match.hasMatch())
        return std::nullopt;
    bool ok = false;
    FrameEnergy result;
    result.energy = energy_match.captured(1).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const QRegularExpressionMatch gnorm_match = gnorm.match(comment);
    if (gnorm_match.hasMatch()) {
        const double value = gnorm_match.captured(1).toDouble(&ok);
        if (ok)
            result.gradient_norm = value;
    }
    return result;
}
