/*
 * Turns what is read from xtb's output into strings for tests to compare, and replays recorded
 * outputs to get such values. The describe overloads build on one another: a result's lines take
 * in the texts of its optional parts, and an event is written by the overload of the type it
 * holds. result_of is the way from a fixture to a result: its bytes are cut into blocks, decoded
 * to text and fed to a new reader.
 */
#pragma once

// Readers' values as text, so that a failed comparison shows both sides whole, and the fixtures'
// lines as the runner delivers them.
#include "calc/calculation_run.h"
#include "calc/output_lines.h"
#include "calc/xtb_output.h"
#include "calc/xtb_output_reader.h"

#include <QFile>
#include <QStringList>

namespace xtb_output_text {

inline QString number(std::optional<double> value)
{
    // Fifteen significant digits hide noise in the last bits: 0.1 + 0.2 prints as 0.3. A missing
    // value prints as "-" and so stays apart from a real 0.
    return value ? QString::number(*value, 'g', 15) : QStringLiteral("-");
}

inline QString describe(const OptimisationSetup &s)
{
    return QStringLiteral("setup %1 %2 %3")
        .arg(s.max_cycles)
        .arg(number(s.energy_threshold), number(s.gradient_threshold));
}

inline QString describe(const OptimisationCycle &c)
{
    return QStringLiteral("cycle %1 %2 %3")
        .arg(c.cycle)
        .arg(number(c.energy), number(c.gradient_norm));
}

inline QString describe(const MdSetup &s)
{
    return QStringLiteral("md %1 ps %2 fs %3 K %4 steps, frame every %5")
        .arg(number(s.total_ps), number(s.step_fs), number(s.temperature))
        .arg(s.max_steps)
        .arg(s.trajectory_every);
}

inline QString describe(const MdStep &s)
{
    return QStringLiteral("step %1 %2 ps %3 %4 %5 %6 %7")
        .arg(s.step)
        .arg(number(s.time_ps), number(s.mean_potential_energy), number(s.kinetic_energy),
            number(s.mean_temperature), number(s.temperature), number(s.total_energy));
}

inline QString describe(const HessianEstimate &e)
{
    return QStringLiteral("hessian %1 min").arg(number(e.wall_minutes));
}

inline QString describe(const XtbEvent &event)
{
    // The lambda picks the overload by the type the event holds, so the overload for a new kind of
    // event has to be declared above this function.
    return std::visit([](const auto &e) { return describe(e); }, event);
}

template <typename T> QString describe(const std::optional<T> &value)
{
    return value ? describe(*value) : QStringLiteral("-");
}

inline QStringList describe(const QList<XtbEvent> &events)
{
    // One line for each event, in their order, so a comparison of two lists points at the first
    // event that differs.
    QStringList lines;
    for (const XtbEvent &event : events)
        lines << describe(event);
    return lines;
}

inline QStringList describe(const XtbResult &r)
{
    // Indexed by r.optimisation as an int, so the names must stand in the order of its values,
    // from 0 to 2.
    static const char *const optimisation[] = {"none", "converged", "not converged"};
    // These seven lines are there for any result, with "-" for what is missing, so the warnings
    // start at the eighth.
    QStringList lines{
        QStringLiteral("energy %1 gnorm %2 gap %3")
            .arg(number(r.total_energy), number(r.gradient_norm), number(r.homo_lumo_gap)),
        QStringLiteral("optimisation %1 after %2, last %3")
            .arg(QLatin1String(optimisation[int(r.optimisation)]))
            .arg(r.optimisation_cycles)
            .arg(describe(r.last_cycle)),
        QStringLiteral("wall %1 s").arg(number(r.wall_seconds)),
        QStringLiteral("zpe %1 H %2 G %3")
            .arg(
                number(r.zero_point_energy), number(r.total_enthalpy), number(r.total_free_energy)),
        QStringLiteral("imaginary %1 lowest %2")
            .arg(r.imaginary_count ? QString::number(*r.imaginary_count) : QStringLiteral("-"),
                number(r.lowest_frequency)),
        QStringLiteral("%1, last %2, mean T %3")
            .arg(describe(r.md_setup), describe(r.last_md_step), number(r.md_mean_temperature)),
        QStringLiteral("fatal: ") + r.fatal_error,
    };
    // The detail is put in last, so a "%1" inside it is left as it is.
    for (const XtbWarning &w : r.warnings)
        lines << QStringLiteral("warning %1: %2").arg(int(w.kind)).arg(w.detail);
    return lines;
}

inline QByteArray fixture_bytes(const QString &name)
{
    QFile file(QStringLiteral(VELQUIN_XTB_FIXTURES "/") + name);
    // qFatal ends the test program, so a missing fixture can't pass for an empty output.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The fixture as the output pane gets it: decoded in reads of 4 KiB, signs spelled out.
inline QString pane_text(const QString &name)
{
    const QByteArray bytes = fixture_bytes(name);
    // A block may end inside a line or a multi-byte character, so one decoder takes all of them in
    // order, and finish() has to come last to give out the rest.
    OutputLineDecoder decoder;
    QString text;
    // The last block is shorter: 5000 bytes are read as 4096 and 904. Without the min, sliced
    // would reach past the end.
    for (qsizetype at = 0; at < bytes.size(); at += 4096)
        text += decoder.take_lines(
            QByteArrayView(bytes).sliced(at, std::min<qsizetype>(4096, bytes.size() - at)));
    return text + decoder.finish();
}

// What the reader makes of a recorded output (of nothing, for an empty name).
inline XtbResult result_of(const QString &fixture)
{
    XtbOutputReader reader;
    if (!fixture.isEmpty())
        reader.feed_text(pane_text(fixture));
    return reader.result();
}

// The end of a run here whose xtb exited with `code`.
inline RunEnd exited(int code, bool stop_requested = false)
{
    return {RunEnd::Kind::Exited, code, stop_requested, {}};
}

} // namespace xtb_output_text
