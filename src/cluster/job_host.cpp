/*
 * Picks the local or the ssh host by the profile's local_login, and words the failures that both
 * kinds of host report.
 */
#include "cluster/job_host.h"

#include "cluster/local_job_host.h"
#include "cluster/ssh_job_host.h"
#include "tools/tr.h"

using namespace Qt::StringLiterals;

JobHost *make_job_host(const ClusterProfile &profile, QObject *parent)
{
    if (profile.local_login)
        return new LocalJobHost(parent);
    return new SshJobHost(profile, parent);
}

QString folder_missing_text(const QString &where)
{
    return Tr::tr("作业文件夹不存在：%1").arg(where);
}

QString folder_not_made_text(const QString &where, const QString &why)
{
    // Both texts go in with one arg call, so a "%2" inside the path is not taken for a place to
    // fill.
    return Tr::tr("无法建立作业文件夹 %1：\n%2").arg(where, why.trimmed());
}

QString sbatch_refused_text(const QString &why)
{
    return Tr::tr("sbatch 拒绝了作业：\n") + why.trimmed();
}

QString no_job_id_text(const QByteArray &answer)
{
    return Tr::tr("sbatch 没有给出作业号：\n") + QString::fromUtf8(answer).trimmed();
}
