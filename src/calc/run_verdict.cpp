/*
 * Turns the end of a run into an outcome and puts a scheduler's final state into words. The kind
 * of end is judged first, then the exit code together with the scheduler's state, and last whether
 * a stop was requested.
 */
#include "calc/run_verdict.h"

#include "tools/tr.h"

#include <QHash>

using namespace Qt::StringLiterals;

RunVerdict RunVerdict::stopped()
{
    return {Outcome::Stopped, {RunEnd::Kind::Exited, -1, true, {}, {}}};
}

QString scheduler_state_words(const QString &state)
{
    // The sources only: each is translated when asked for, in the language then in use.
    static const QHash<QString, const char *> words{
        {u"TIMEOUT"_s, QT_TRANSLATE_NOOP("Velquin", "超出时间限制")},
        {u"CANCELLED"_s, QT_TRANSLATE_NOOP("Velquin", "已取消")},
        {u"NODE_FAIL"_s, QT_TRANSLATE_NOOP("Velquin", "节点故障")},
        {u"OUT_OF_MEMORY"_s, QT_TRANSLATE_NOOP("Velquin", "内存不足")},
        {u"FAILED"_s, QT_TRANSLATE_NOOP("Velquin", "退出码不为零")},
        {u"PREEMPTED"_s, QT_TRANSLATE_NOOP("Velquin", "被抢占")},
        {u"BOOT_FAIL"_s, QT_TRANSLATE_NOOP("Velquin", "节点启动失败")},
        {u"DEADLINE"_s, QT_TRANSLATE_NOOP("Velquin", "超过截止时间")},
    };
    // A state outside the table gives a null pointer, which becomes the empty string.
    const char *source = words.value(state);
    return source ? Tr::tr(source) : QString();
}

RunVerdict run_verdict(const RunEnd &end, const XtbResult &result)
{
    const bool scheduler_ended_it
        = !end.scheduler_state.isEmpty() && end.scheduler_state != u"COMPLETED"_s;
    // Failed is the starting point, so whatever no later branch recognises stays a failure.
    RunVerdict verdict{RunVerdict::Outcome::Failed, end};
    if (end.kind == RunEnd::Kind::OutOfReach)
        verdict.outcome = RunVerdict::Outcome::OutOfReach;
    if (end.kind != RunEnd::Kind::Exited)
        return verdict;
    // Exit code 0 with the state CANCELLED does not pass here: it becomes Stopped if a stop was
    // requested and stays Failed otherwise.
    if (end.exit_code == 0 && !scheduler_ended_it) {
        verdict.outcome = result.optimisation == XtbResult::Optimisation::NotConverged
            ? RunVerdict::Outcome::NotConverged
            : RunVerdict::Outcome::Completed;
    } else if (end.stop_requested) {
        verdict.outcome = RunVerdict::Outcome::Stopped;
    }
    return verdict;
}
