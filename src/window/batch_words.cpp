/*
 * Turns batch entries into what the user reads: states, reasons, the progress line and the CSV
 * text. The functions keep no state and work only from what they are given. The CSV takes its
 * states and reasons from the same functions as the table, so a change of wording there reaches
 * the exported file too.
 */
#include "window/batch_words.h"

#include "batch/batch_ranking.h"
#include "tools/tr.h"
#include "window/run_progress.h"
#include "window/session_words.h"
#include "window/verdict_words.h"

using namespace Qt::StringLiterals;

namespace {

QString csv_field(QString text)
{
    // Quotes are added only where a comma, a quote or a line feed would break the row, and inner
    // quotes are doubled: a"b,c becomes "a""b,c", while benzene stays as it is.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    return u'"' + text.replace(u"\""_s, u"\"\""_s) + u'"';
}

QString number_or_empty(std::optional<double> value, int decimals)
{
    return value ? QString::number(*value, 'f', decimals) : QString();
}

} // namespace

QString batch_state_words(BatchEntry::State state)
{
    switch (state) {
    case BatchEntry::State::Waiting:
        return Tr::tr("等待");
    case BatchEntry::State::Running:
        return Tr::tr("运行中");
    case BatchEntry::State::Done:
        return Tr::tr("完成");
    case BatchEntry::State::NotConverged:
        return Tr::tr("未收敛");
    case BatchEntry::State::Failed:
        return Tr::tr("失败");
    case BatchEntry::State::Refused:
        return Tr::tr("已拒绝");
    case BatchEntry::State::Stopped:
        return Tr::tr("已停止");
    }
    return {};
}

QString batch_reason_words(const BatchEntry &entry)
{
    if (entry.state == BatchEntry::State::Refused) {
        // The molecule's own refusal text goes before the entry's note; with neither, the reason
        // is empty.
        if (!entry.molecule.refusal.isEmpty())
            return entry.molecule.refusal;
        if (entry.refusal)
            return note_words(*entry.refusal).pane.trimmed();
        return {};
    }
    if (entry.state == BatchEntry::State::Failed)
        return verdict_words(entry.verdict, entry.result).notes.join(u' ');
    return {};
}

QString batch_progress_words(const QList<BatchEntry> &entries, std::optional<double> seconds_left)
{
    qsizetype finished = 0, failed = 0;
    for (const BatchEntry &entry : entries) {
        // The bools add 0 or 1, so one pass gives both counts.
        finished += entry.finished();
        failed += entry.state == BatchEntry::State::Failed;
    }
    QString text = Tr::tr("已完成 %1/%2").arg(finished).arg(entries.size());
    if (failed > 0)
        text += Tr::tr("（失败 %1）").arg(failed);
    // Once every molecule has finished, a time left is dropped even if the caller passes one.
    if (seconds_left && finished < entries.size())
        text += Tr::tr(" · 约剩 %1").arg(duration_text(*seconds_left));
    return text;
}

QByteArray batch_csv(const QList<BatchEntry> &entries)
{
    QStringList lines{
        Tr::tr("序号,分子,式,状态,能量 (Eh),ΔE (kcal/mol),HOMO-LUMO gap (eV),虚频,用时 (s),原因")};
    // Found once for the whole batch, so that ΔE has the same zero in every row.
    const std::optional<double> lowest = lowest_done_energy(entries);
    for (const BatchEntry &entry : entries) {
        // The ten fields must stay in the order of the heading above. A missing value gives an
        // empty field and not a shorter row, or the later columns would shift. Name and reason are
        // free text and may hold commas, so they go through csv_field.
        lines << QStringList{QString::number(entry.molecule.number), csv_field(entry.molecule.name),
            entry.formula, batch_state_words(entry.state),
            number_or_empty(entry.result.total_energy, 12),
            number_or_empty(energy_above(entry, lowest), 4),
            number_or_empty(entry.result.homo_lumo_gap, 4),
            entry.result.imaginary_count ? QString::number(*entry.result.imaginary_count)
                                         : QString(),
            entry.wall_ms > 0 ? QString::number(entry.wall_ms / 1000.0, 'f', 1) : QString(),
            csv_field(batch_reason_words(entry))}
                     .join(u',');
    }
    // join puts line ends only between the rows, so the last row gets its own here.
    return "\xEF\xBB\xBF" + lines.join(u"\r\n"_s).toUtf8() + "\r\n";
}
