/*
 * Judges a finished job from its recorded exit status and its output, collecting what is missing
 * into one message.
 */
#include "cluster/job_end.h"

#include "cluster/job_folder.h"
#include "tools/tr.h"

#include <QStringList>

using namespace Qt::StringLiterals;

bool says_normal_end(const QString &lines)
{
    for (QStringView line : QStringView(lines).split(u'\n')) {
        // The whole line is compared, because "abnormal termination of xtb" contains the same
        // words.
        if (line.trimmed() == u"normal termination of xtb")
            return true;
    }
    return false;
}

RunEnd cluster_job_end(const JobEndFacts &facts)
{
    QStringList missing;
    if (!facts.exit_code)
        missing << Tr::tr("没有退出记录（%1）").arg(QString::fromLatin1(job_exit_file));
    // A missing status counts as 0 here, so both gaps are named; a status of 1 explains the absent
    // line itself.
    if (facts.exit_code.value_or(0) == 0 && !facts.saw_normal_end)
        missing << Tr::tr("xtb 的输出缺少正常结束的一行“normal termination of xtb”");
    if (missing.isEmpty() || (facts.exit_code && facts.stop_requested))
        return {RunEnd::Kind::Exited, *facts.exit_code, facts.stop_requested, {}, facts.state};
    return {RunEnd::Kind::Failed, -1, facts.stop_requested,
        Tr::tr("作业 %1 的结果不完整：%2。").arg(facts.job_id, missing.join(u"；"_s)), facts.state};
}
