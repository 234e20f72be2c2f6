/*
 * Turns the text that Slurm's commands print into small values, without running anything or
 * keeping state between calls. The parsers match whole lines or named fields with fixed patterns,
 * and text that does not fit becomes an empty optional or the Error kind rather than a guess. The
 * state functions then sort the parsed words: final or not, queued or running, and how to show
 * them.
 */
#include "cluster/slurm_answers.h"

#include "tools/tr.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Slurm prints a placeholder where there is no reason; both spellings become empty, so callers
// test for emptiness alone.
QString without_none(const QString &reason)
{
    return reason == u"None"_s || reason == u"(null)"_s ? QString() : reason;
}

// Empty, non-numeric and overflowing text all give nothing, which keeps a real 0 apart from a
// failed reading.
std::optional<int> parse_int(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<QString> parse_sbatch_job_id(const QByteArray &standard_output)
{
    static const QRegularExpression id(u"^(\\d+)(;\\S*)?$"_s);
    // Site scripts may print notes first; the id is the last line.
    const QStringList lines
        = QString::fromUtf8(standard_output).trimmed().split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return std::nullopt;
    // The number is captured without the cluster part: "4711;alpha" gives "4711". A last line with
    // anything else in it gives nothing, even if an earlier line held an id.
    const QRegularExpressionMatch match = id.match(lines.last().trimmed());
    return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
}

QueueAnswer parse_squeue_state(const QByteArray &answer)
{
    static const QRegularExpression listed(u"^([A-Z_]+)\\|(.*)$"_s);
    QueueAnswer result;
    result.text = QString::fromUtf8(answer).trimmed();
    // The pattern has to cover the whole trimmed text, and its dot does not cross a line end. So
    // "RUNNING|None" is Listed with an empty reason, while a state line with a warning above it
    // stays at the default kind, Error, and the text keeps both lines.
    const QRegularExpressionMatch match = listed.match(result.text);
    if (match.hasMatch()) {
        result.kind = QueueAnswer::Kind::Listed;
        result.state = match.captured(1);
        result.reason = without_none(match.captured(2).trimmed());
    } else if (result.text.isEmpty() || result.text.contains(u"Invalid job id specified"_s)) {
        result.kind = QueueAnswer::Kind::Unknown;
    }
    return result;
}

// Either the whole answer is read or none of it: one line that does not fit discards the tasks
// gathered so far and returns Error with the full text. A caller therefore does not take a partial
// list for the complete array. If an index comes twice, the later line replaces the earlier one.
ArrayQueueAnswer parse_array_tasks(const QByteArray &answer)
{
    static const QRegularExpression task(u"^(\\d+)\\|([A-Z_]+)\\|(.*)$"_s);
    ArrayQueueAnswer result;
    result.text = QString::fromUtf8(answer).trimmed();
    if (result.text.isEmpty() || result.text.contains(u"Invalid job id specified"_s)) {
        result.kind = QueueAnswer::Kind::Unknown;
        return result;
    }
    for (const QString &line : result.text.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = task.match(line.trimmed());
        // Anything else is squeue's complaint (a controller that did not answer, say).
        if (!match.hasMatch())
            return {QueueAnswer::Kind::Error, {}, result.text};
        const QString reason = without_none(match.captured(3).trimmed());
        result.tasks.insert(match.captured(1).toInt(),
            {QueueAnswer::Kind::Listed, match.captured(2), reason, line.trimmed()});
    }
    result.kind = QueueAnswer::Kind::Listed;
    return result;
}

std::optional<int> parse_max_array_size(const QByteArray &answer)
{
    // The multiline option lets ^ and $ match at each line of the long config print, so
    // "MaxArraySize = 1001" is found in the middle of it and gives 1001.
    static const QRegularExpression size(
        u"^MaxArraySize\\s*=\\s*(\\d+)\\s*$"_s, QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = size.match(QString::fromUtf8(answer));
    return match.hasMatch() ? parse_int(match.captured(1)) : std::nullopt;
}

std::optional<QString> parse_job_in_folder(const QByteArray &answer, const QString &folder)
{
    for (const QString &line : QString::fromUtf8(answer).split(u'\n', Qt::SkipEmptyParts)) {
        // Splitting at the first bar keeps any further bars as part of the folder's path. The
        // comparison is exact, so the folder must be given in the same form as Slurm prints it;
        // the first line that matches wins.
        const qsizetype bar = line.indexOf(u'|');
        if (bar > 0 && line.mid(bar + 1).trimmed() == folder)
            return line.left(bar).trimmed();
    }
    return std::nullopt;
}

bool is_final_job_state(const QString &state)
{
    static const QStringList final_states{u"BOOT_FAIL"_s, u"CANCELLED"_s, u"COMPLETED"_s,
        u"DEADLINE"_s, u"FAILED"_s, u"NODE_FAIL"_s, u"OUT_OF_MEMORY"_s, u"PREEMPTED"_s,
        u"REVOKED"_s, u"SPECIAL_EXIT"_s, u"TIMEOUT"_s};
    return final_states.contains(state);
}

std::optional<JobStep> live_job_step(const QString &state)
{
    if (state == u"PENDING"_s || state == u"CONFIGURING"_s)
        return JobStep::Queued;
    if (state == u"RUNNING"_s || state == u"COMPLETING"_s)
        return JobStep::Running;
    return std::nullopt;
}

QString live_state_words(const QString &state)
{
    const std::optional<JobStep> step = live_job_step(state);
    // An empty step equals neither value, so a state such as SUSPENDED falls through and is shown
    // in Slurm's own word.
    if (step == JobStep::Queued)
        return Tr::tr("排队中");
    if (step == JobStep::Running)
        return Tr::tr("运行中");
    return state;
}

QString live_reason_words(const QString &reason)
{
    if (reason == u"JobHeldAdmin"_s)
        return Tr::tr("被管理员挂起，JobHeldAdmin");
    if (reason == u"JobHeldUser"_s)
        return Tr::tr("被用户挂起，JobHeldUser");
    return reason;
}

std::optional<JobRecord> parse_scontrol_job(const QByteArray &answer)
{
    const QString text = QString::fromUtf8(answer).trimmed();
    if (!text.startsWith(u"JobId="_s))
        return std::nullopt;
    // The blank before the key keeps a longer key that merely ends in the same word from matching.
    // It also means the first field, JobId, cannot be looked up this way, because nothing precedes
    // it in the trimmed text.
    const auto field = [&](const QString &key) -> std::optional<QString> {
        // A field starts the line or follows a blank; values end at the next blank.
        const QString needle = u' ' + key + u'=';
        const qsizetype at = text.indexOf(needle);
        if (at < 0)
            return std::nullopt;
        const qsizetype begin = at + needle.size();
        const qsizetype end = text.indexOf(u' ', begin);
        return text.mid(begin, end < 0 ? -1 : end - begin);
    };
    JobRecord record;
    record.state = field(u"JobState"_s).value_or(QString());
    record.reason = without_none(field(u"Reason"_s).value_or(QString()));
    record.restarts = parse_int(field(u"Restarts"_s).value_or(QString())).value_or(0);
    if (const std::optional<QString> exit_code = field(u"ExitCode"_s)) {
        const QStringList parts = exit_code->split(u':');
        const std::optional<int> code = parse_int(parts.value(0));
        const std::optional<int> signal = parse_int(parts.value(1));
        // Both halves must be numbers, otherwise the exit code stays unset. "1:0" gives 1, and
        // "0:9" gives -9, so a job ended by a signal is not taken for one that returned 0.
        if (code && signal)
            record.exit_code = *signal != 0 ? -*signal : *code;
    }
    return record;
}

std::optional<int> parse_exit_record(const QByteArray &text)
{
    return parse_int(QString::fromLatin1(text).trimmed());
}
