#include "chem/xyz.h"

#include "chem/elements.h"
#include "chem/text_lines.h"

#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

bool read_numbers(const QList<QByteArrayView> &fields, qsizetype first, double *numbers)
{
    for (qsizetype at = 0; at < 3; ++at) {
        bool ok = false;
        numbers[at] = fields[first + at].toDouble(&ok);
        if (!ok || !std::isfinite(numbers[at]))
            return false;
    }
    return true;
}

struct AtomLine
{
    bool readable = false; // a symbol and three finite coordinates
    std::optional<int> atomic_number;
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
    result.atomic_number = atomic_number(fields[0]);
    result.atom = {result.atomic_number.value_or(0), {xyz[0], xyz[1], xyz[2]}};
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

struct Parsed
{
    QList<XyzFrame> frames;
    qsizetype lines_used = 0; // up to the end of the last frame in `frames`
    QString error;
    // Whether the frames are followed by velocity lines, once a frame has shown it.
    std::optional<bool> velocities;
};

// `whole_file` false: the file may still be growing and every line given is complete. A frame
// then counts once its last line is there, but until the first frame has shown whether
// velocities follow the atoms, only once the line after it shows it is over. Running out of
// lines inside a frame is then no error.
Parsed parse_frames(const QList<QByteArrayView> &lines, qsizetype first_line_number,
    bool whole_file, std::optional<bool> velocities = std::nullopt)
{
    Parsed parsed;
    parsed.velocities = velocities;
    const auto fail = [&](const QString &error) {
        parsed.error = error;
        return parsed;
    };
    const auto number
        = [first_line_number](qsizetype index) { return line_number(first_line_number + index); };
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
            if (count_line >= 0 && read_atom_line(lines[at]).readable) {
                return fail(u"第%1行写着%2个原子，但第%3行又多出一个原子"_s.arg(
                    number(count_line), QString::number(count), number(at)));
            }
            return fail(u"第%1行应是原子数，却是“%2”"_s.arg(number(at), shown_line(lines[at])));
        }
        if (written == 0)
            return fail(u"第%1行的原子数是0，没有原子"_s.arg(number(at)));
        count_line = at;
        count = written;

        XyzFrame frame;
        if (count_line + 1 < lines.size())
            frame.comment = QString::fromUtf8(lines[count_line + 1]);
        frame.molecule.atoms.reserve(std::min<qsizetype>(count, lines.size()));
        at = count_line + 2;
        while (frame.molecule.atoms.size() < count) {
            if (at >= lines.size() && !whole_file)
                return parsed;
            if (at >= lines.size() || lines[at].trimmed().isEmpty()) {
                return fail(u"第%1行写着%2个原子，但只有%3个原子行"_s.arg(number(count_line),
                    QString::number(count), QString::number(frame.molecule.atoms.size())));
            }
            const AtomLine atom = read_atom_line(lines[at]);
            if (!atom.readable) {
                return fail(u"第%1行读不出原子（应为元素符号和三个坐标）：“%2”"_s.arg(
                    number(at), shown_line(lines[at])));
            }
            if (!atom.atomic_number) {
                return fail(u"第%1行的元素符号“%2”无法识别"_s.arg(
                    number(at), QString::fromUtf8(split_fields(lines[at]).first())));
            }
            frame.molecule.atoms.append(atom.atom);
            ++at;
        }
        if (at == lines.size() && !whole_file && parsed.velocities != false)
            return parsed;
        if (at < lines.size() && !parsed.velocities)
            parsed.velocities = is_velocity_line(lines[at]);
        if (at < lines.size() && is_velocity_line(lines[at])) {
            const qsizetype first_velocity = at;
            while (at < lines.size() && at - first_velocity < count && is_velocity_line(lines[at]))
                ++at;
            if (at - first_velocity < count) {
                if (at == lines.size() && !whole_file)
                    return parsed;
                return fail(u"第%1行写着%2个原子，但其后的速度只有%3行"_s.arg(number(count_line),
                    QString::number(count), QString::number(at - first_velocity)));
            }
        }
        parsed.frames.append(frame);
        parsed.lines_used = at;
    }
}

} // namespace

XyzRead read_xyz(const QByteArray &bytes)
{
    Parsed parsed = parse_frames(split_lines(bytes), 0, true);
    if (parsed.error.isEmpty() && parsed.frames.isEmpty())
        parsed.error = u"文件是空的，没有原子"_s;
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
    const Parsed parsed = parse_frames(lines, m_lines_before, false, m_velocities);
    m_velocities = parsed.velocities;
    if (!parsed.error.isEmpty()) {
        m_error = parsed.error;
        return {};
    }
    if (parsed.lines_used > 0) {
        const QByteArrayView last = lines[parsed.lines_used - 1];
        qsizetype used = last.data() + last.size() - m_pending.constData();
        if (used < m_pending.size() && m_pending[used] == '\r')
            ++used;
        if (used < m_pending.size() && m_pending[used] == '\n')
            ++used;
        m_pending.remove(0, used);
        m_lines_before += parsed.lines_used;
    }
    m_frames_read += parsed.frames.size();
    return parsed.frames;
}

XyzRead TrajectoryStream::finish()
{
    if (!m_error.isEmpty())
        return {{}, m_error};
    const Parsed parsed = parse_frames(split_lines(m_pending), m_lines_before, true);
    m_pending.clear();
    if (!parsed.error.isEmpty()) {
        m_error = parsed.error;
        return {{}, m_error};
    }
    if (parsed.frames.isEmpty() && m_frames_read == 0)
        return {{}, u"文件是空的，没有原子"_s};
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
