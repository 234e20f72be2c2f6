/*
 * Turns xtb's printed output, line by line, into events for the running display and a result that
 * accumulates in m_result. feed() sorts lines by indentation and first character: indented ones go
 * to read_indented(), message boxes to read_block_line(), and rows of the MD table to
 * read_md_step(). Many facts are spread over several lines, so members carry the cycle number, its
 * energy, the setups and the current block from one line to the next. Lines must therefore arrive
 * whole and in the order printed.
 */
#include "calc/xtb_output_reader.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

QStringView skip_blanks(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.sliced(i);
}

// The first word of `text` after any blanks, and what follows it.
std::pair<QStringView, QStringView> first_word(QStringView text)
{
    text = skip_blanks(text);
    qsizetype end = 0;
    while (end < text.size() && text[end] != u' ')
        ++end;
    return {text.first(end), text.sliced(end)};
}

// Where `word` is in `line`, or -1: a search for its first letter, then a comparison. Searching
// for the whole Latin-1 word is far slower on the long dotted lines that frame each cycle.
qsizetype find_word(QStringView line, QLatin1StringView word)
{
    // `word` must not be empty, since its first letter drives the search.
    const QChar first = QLatin1Char(word.front());
    for (qsizetype at = line.indexOf(first); at >= 0; at = line.indexOf(first, at + 1)) {
        if (line.sliced(at).startsWith(word))
            return at;
    }
    return -1;
}

// Room for any number xtb prints.
using AsciiBuffer = std::array<char, 64>;

// `word` as bytes when it is short and ASCII, as numbers are. Converted from bytes, a number
// takes a tenth of the time: QStringView's conversions first check every character against the
// locale's symbols, which was most of the reader's time.
std::optional<QByteArrayView> as_ascii(QStringView word, AsciiBuffer &buffer)
{
    // A longer word is not cut to fit, as that would change the number; the caller falls back to
    // the QStringView conversion.
    if (word.size() > qsizetype(buffer.size()))
        return std::nullopt;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c > 0x7f)
            return std::nullopt;
        buffer[i] = char(c);
    }
    // The view points into the caller's buffer and holds until that buffer is reused or goes out
    // of scope.
    return QByteArrayView(buffer.data(), word.size());
}

// Whatever the bytes do not take ("NaN", which QStringView reads) goes the general way.
std::optional<double> to_double(QStringView word)
{
    AsciiBuffer buffer;
    bool ok = false;
    double value = 0;
    if (const std::optional<QByteArrayView> ascii = as_ascii(word, buffer))
        value = ascii->toDouble(&ok);
    if (!ok)
        value = word.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Reads the first word alone, so a unit after it does no harm: " 0.024 sec" gives 0.024.
std::optional<double> number_at(QStringView text)
{
    return to_double(first_word(text).first);
}

// Text such as "5.0" is no whole number here and gives nothing, unlike number_at(), whose result
// some callers cut to int.
std::optional<int> whole_number_at(QStringView text)
{
    const QStringView word = first_word(text).first;
    AsciiBuffer buffer;
    bool ok = false;
    int value = 0;
    if (const std::optional<QByteArrayView> ascii = as_ascii(word, buffer))
        value = ascii->toInt(&ok);
    if (!ok)
        value = word.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The number after `label` when `text` begins with it.
std::optional<double> value_after(QStringView text, QLatin1StringView label)
{
    // The label must match to the blank, inner spacing included. Nothing is returned both when the
    // label differs and when no number follows it, so a chain of else-ifs goes on to the next
    // label in either case.
    return text.startsWith(label) ? number_at(text.sliced(label.size())) : std::nullopt;
}

// Every blank-separated word of `text` as a number, or nothing when one is not a number.
std::optional<QList<double>> numbers(QStringView text)
{
    // Text without words gives an empty list rather than nothing, so callers check the size before
    // using an element.
    QList<double> values;
    for (;;) {
        const auto [word, rest] = first_word(text);
        if (word.isEmpty())
            return values;
        const std::optional<double> value = to_double(word);
        if (!value)
            return std::nullopt;
        values.append(*value);
        text = rest;
    }
}

// xtb's messages begin with the routine that raised them ("solv_model_loadInternalParam: ...");
// the user needs only the words after it.
QString without_routine(QStringView message)
{
    // Cuts a single leading name: "solv_model_loadInternalParam: solvent: 'foo' is not
    // parametrized" becomes "solvent: 'foo' is not parametrized". "Could not setup defaults" stays
    // as it is, because the scan stops at a blank and not at ": ".
    qsizetype i = 0;
    while (i < message.size() && (message[i].isLetterOrNumber() || message[i] == u'_'))
        ++i;
    if (i > 0 && message.sliced(i).startsWith(": "_L1))
        return message.sliced(i + 2).toString();
    return message.toString();
}

} // namespace

QList<XtbEvent> XtbOutputReader::feed_text(QStringView text)
{
    QList<XtbEvent> events;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf(u'\n');
        // The newline goes along with its line. A tail without one is also fed as a complete line
        // and not kept for the next call, so text should be handed over up to a line's end.
        const qsizetype length = end < 0 ? text.size() : end + 1;
        if (std::optional<XtbEvent> event = feed(text.first(length)))
            events.append(*event);
        text = text.sliced(length);
    }
    return events;
}

std::optional<XtbEvent> XtbOutputReader::feed(QStringView line)
{
    if (line.endsWith(u'\n'))
        line.chop(1);
    qsizetype indent = 0;
    while (indent < line.size() && line[indent] == u' ')
        ++indent;
    if (indent == line.size())
        return {};
    // The labels below are compared from the first non-blank character; the indent is passed on
    // because one of them is told apart by it.
    if (indent > 0)
        return read_indented(line.sliced(indent), indent);

    // Choosing by first character means a line is compared with just the few labels that can match
    // it, which matters as each line of the output passes here.
    switch (line[0].unicode()) {
    case u'.':
        // The number stands after the five letters of CYCLE. If it cannot be read, the previous
        // cycle number stays.
        if (const qsizetype at = find_word(line, "CYCLE"_L1); at > 0)
            m_cycle = whole_number_at(line.sliced(at + 5)).value_or(m_cycle);
        break;
    case u'[':
    case u'-':
    case u'#':
        read_block_line(line);
        break;
    case u'e':
        if (line.startsWith("eigval :"_L1)) {
            // The eigenvalues are spread over several lines, so the minimum is carried along: a
            // line with -50 and 0 followed by one with 120 leaves -50. A line holding a word that
            // is not a number is passed over whole.
            if (const auto values = numbers(line.sliced(8)); values && !values->isEmpty()) {
                const double lowest = *std::min_element(values->cbegin(), values->cend());
                m_result.lowest_frequency
                    = std::min(lowest, m_result.lowest_frequency.value_or(lowest));
            }
        } else if (const auto minutes = value_after(line, "estimated wall time"_L1)) {
            return HessianEstimate{*minutes};
        }
        break;
    case u'R':
        if (line.startsWith("RMS gradient"_L1)
            && line.contains("INCOMPLETELY OPTIMIZED GEOMETRY"_L1)) {
            const qsizetype colon = line.indexOf(u':');
            const XtbWarning warning{XtbWarning::Kind::IncompleteOptimisation,
                first_word(line.sliced(colon + 1)).first.toString()};
            // The same remark printed again with the same gradient is kept once.
            if (!m_result.warnings.contains(warning))
                m_result.warnings.append(warning);
        }
        break;
    default:
        break;
    }
    return {};
}

std::optional<XtbEvent> XtbOutputReader::read_indented(QStringView text, qsizetype indent)
{
    // For warnings without a detail, where the kind alone decides whether one is already listed.
    const auto add_warning = [this](XtbWarning::Kind kind) {
        if (!m_result.warnings.contains(XtbWarning{kind, {}}))
            m_result.warnings.append({kind, {}});
    };

    switch (text[0].unicode()) {
    case u'*':
        if (const auto energy = value_after(text, "* total energy  :"_L1)) {
            // Held until the gradient norm of the same cycle arrives, which completes the event.
            m_cycle_energy = *energy;
        } else if (text.startsWith("*** GEOMETRY OPTIMIZATION CONVERGED AFTER"_L1)) {
            m_result.optimisation = XtbResult::Optimisation::Converged;
            // 41 is the length of the label just matched, and 47 that of the failure label below;
            // changing either text means changing its number. Without a readable count, the last
            // cycle seen is used.
            m_result.optimisation_cycles = whole_number_at(text.sliced(41)).value_or(m_cycle);
        } else if (text.startsWith("*** FAILED TO CONVERGE GEOMETRY OPTIMIZATION IN"_L1)) {
            m_result.optimisation = XtbResult::Optimisation::NotConverged;
            m_result.optimisation_cycles = whole_number_at(text.sliced(47)).value_or(m_cycle);
        } else if (m_after_total && text.startsWith("* wall-time:"_L1)) {
            // "0 d,  0 h,  0 min,  0.024 sec"
            static constexpr double seconds_per[] = {86400, 3600, 60, 1};
            // Each comma-separated piece is weighted by its place: "0 d, 1 h, 2 min, 3.5 sec"
            // gives 3600 + 120 + 3.5 = 3723.5. A piece without a number counts as 0.
            double seconds = 0;
            qsizetype part = 0;
            for (QStringView piece : text.sliced(12).tokenize(u',')) {
                if (part < 4)
                    seconds += number_at(piece).value_or(0) * seconds_per[part];
                ++part;
            }
            // Fewer or more than four pieces mean another layout, whose weights would be wrong, so
            // no time is stored.
            if (part == 4)
                m_result.wall_seconds = seconds;
            // Just the first wall time after "total:" is taken; those of later sections must not
            // replace it.
            m_after_total = false;
        }
        break;
    case u'g':
        // The norm closes a cycle: the CYCLE line and the energy have to come before it. Without a
        // cycle number above 0 the line belongs to no optimisation step and gives no event.
        if (const auto norm = value_after(text, "gradient norm :"_L1); norm && m_cycle > 0) {
            const OptimisationCycle cycle{m_cycle, m_cycle_energy, *norm};
            m_result.last_cycle = cycle;
            m_result.optimisation_cycles = m_cycle;
            return cycle;
        }
        break;
    case u':':
        if (const auto cycles = value_after(text, ":   max. optcycles"_L1)) {
            m_optimisation_setup.max_cycles = int(*cycles);
        } else if (const auto energy = value_after(text, ":   energy convergence"_L1)) {
            m_optimisation_setup.energy_threshold = *energy;
        } else if (const auto gradient = value_after(text, ":   grad. convergence"_L1)) {
            m_optimisation_setup.gradient_threshold = *gradient;
            // The gradient limit releases the setup, so the cycle limit and the energy limit must
            // have been read by now.
            return m_optimisation_setup;
        } else if (const auto count = value_after(text, ":  # imaginary freq."_L1)) {
            m_result.imaginary_count = int(*count);
        } else if (const auto zpe = value_after(text, ":: zero point energy"_L1)) {
            m_result.zero_point_energy = *zpe;
        }
        break;
    case u'|':
        // A value printed again overwrites the earlier one, so the last summary in the output
        // stands.
        if (const auto energy = value_after(text, "| TOTAL ENERGY"_L1))
            m_result.total_energy = *energy;
        else if (const auto enthalpy = value_after(text, "| TOTAL ENTHALPY"_L1))
            m_result.total_enthalpy = *enthalpy;
        else if (const auto free_energy = value_after(text, "| TOTAL FREE ENERGY"_L1))
            m_result.total_free_energy = *free_energy;
        else if (const auto norm = value_after(text, "| GRADIENT NORM"_L1))
            m_result.gradient_norm = *norm;
        else if (const auto gap = value_after(text, "| HOMO-LUMO GAP"_L1))
            m_result.homo_lumo_gap = *gap;
        break;
    case u't':
        // The whole line must be "total:", as this opens the section whose wall time is wanted.
        if (text == "total:"_L1) {
            m_after_total = true;
        } else if (const auto temperature = value_after(text, "temperature /K     :"_L1)) {
            m_md_setup.temperature = *temperature;
        } else if (indent == 9 && text.startsWith("time (ps)"_L1)) {
            // The table's header marks the end of the settings, so m_md_setup is sent now; a
            // setting read later would be missing from the event. From here on, lines that begin
            // with a digit are taken as MD steps.
            m_in_md_table = true;
            m_result.md_setup = m_md_setup;
            return m_md_setup;
        } else if (text.startsWith("thermostating problem"_L1)) {
            add_warning(XtbWarning::Kind::ThermostatMissed);
        }
        break;
    case u'M':
        if (const auto total = value_after(text, "MD time /ps        :"_L1)) {
            m_md_setup.total_ps = *total;
        } else if (text.startsWith("MD is unstable"_L1)) {
            // Closes the table, so that later lines beginning with a digit are not read as steps.
            m_in_md_table = false;
            add_warning(XtbWarning::Kind::MdUnstable);
        }
        break;
    case u'd':
        // On the dumpstep line, first_word() drops the interval in fs and the count of steps after
        // it is read: "50.00 25" gives 25. A stated 0 or unreadable text becomes 1, which also
        // keeps MdSetup::frames_written() from dividing by zero.
        if (const auto step = value_after(text, "dt /fs             :"_L1)) {
            m_md_setup.step_fs = *step;
        } else if (text.startsWith("dumpstep(trj) /fs  :"_L1)) {
            // The interval in fs, then in steps.
            m_md_setup.trajectory_every
                = std::max(1, whole_number_at(first_word(text.sliced(20)).second).value_or(1));
        }
        break;
    case u'm':
        if (const auto steps = value_after(text, "max steps          :"_L1))
            m_md_setup.max_steps = int(*steps);
        break;
    case u'a':
        if (text.startsWith("average properties"_L1))
            m_in_md_table = false;
        break;
    case u'T':
        if (const auto temperature = value_after(text, "T                  :"_L1))
            m_result.md_mean_temperature = *temperature;
        break;
    default:
        if (m_in_md_table && text[0].isDigit())
            return read_md_step(text);
        break;
    }
    return {};
}

std::optional<XtbEvent> XtbOutputReader::read_md_step(QStringView line)
{
    // step, ps, <Epot>, Ekin, <T>, T, Etot, and without a thermostat the drift as well.
    const auto values = numbers(line);
    // Seven columns are used and an eighth, the drift, is ignored. One column that is not a number
    // drops the whole row, since the places of the others decide what they mean.
    if (!values || values->size() < 7 || values->size() > 8)
        return {};
    const QList<double> &v = *values;
    const MdStep step{int(v[0]), v[1], v[2], v[3], v[4], v[5], v[6]};
    m_result.last_md_step = step;
    return step;
}

void XtbOutputReader::read_block_line(QStringView line)
{
    // ########################################################################
    // [ERROR] Program stopped due to fatal error
    // -2- Could not setup defaults
    // -1- solv_model_loadInternalParam: solvent: 'foo' is not parametrized
    // ########################################################################
    if (line.startsWith("####"_L1)) {
        // The same rule of hashes opens and closes a box, so either way the block read before is
        // over.
        m_block = Block::None;
        return;
    }
    if (line.startsWith("[ERROR]"_L1)) {
        // The full line must match; any other [ERROR] heading counts as an error xtb survived.
        m_block = line == "[ERROR] Program stopped due to fatal error"_L1 ? Block::FatalError
                                                                          : Block::RuntimeError;
        return;
    }
    if (line.startsWith("[WARNING]"_L1)) {
        m_block = line == "[WARNING] Please study the warnings concerning your input carefully"_L1
            ? Block::InputWarnings
            : Block::RuntimeWarning;
        // Remembers where this block's warnings begin in the list, for the insertion below.
        m_block_start = m_result.warnings.size();
        return;
    }
    if (m_block == Block::None || line[0] != u'-')
        return;
    const qsizetype close = line.indexOf(u'-', 1);
    bool ok = false;
    // "-1- text" has its second dash at 2 and gives level 1. A plain rule of dashes has it at 1,
    // leaves ok false and is passed over.
    const int level = close > 1 ? line.sliced(1, close - 1).toInt(&ok) : 0;
    if (!ok)
        return;
    const QString message = without_routine(skip_blanks(line.sliced(close + 1)));
    switch (m_block) {
    case Block::FatalError:
        // Level 1 is the innermost reason; in the example above, "-2- Could not setup defaults" is
        // dropped.
        if (level == 1)
            m_result.fatal_error = message;
        break;
    case Block::RuntimeError:
        if (const XtbWarning warning{XtbWarning::Kind::RuntimeError, message};
            level == 1 && !m_result.warnings.contains(warning))
            m_result.warnings.append(warning);
        break;
    case Block::InputWarnings:
        // Printed from the last to the first: each goes before those of its block read so far.
        m_result.warnings.insert(m_block_start, {XtbWarning::Kind::IgnoredInput, message});
        break;
    default:
        // Runtime warnings either repeat what is read elsewhere (the Hessian on an unoptimised
        // structure) or are routine (GFN-FF writes its missing topology file).
        break;
    }
}
