#include "cluster/job_host.h"

#include "cluster/local_job_host.h"
#include "cluster/ssh_job_host.h"

using namespace Qt::StringLiterals;

JobHost *make_job_host(const ClusterProfile &profile, QObject *parent)
{
    if (profile.local_login)
        return new LocalJobHost(parent);
    return new SshJobHost(profile, parent);
}

QString folder_missing_text(const QString &where)
{
    return u"作业文件夹不存在：%1"_s.arg(where);
}

QString folder_not_made_text(const QString &where, const QString &why)
{
    return u"无法建立作业文件夹 %1：\n%2"_s.arg(where, why.trimmed());
}

QString sbatch_refused_text(const QString &why)
{
    return u"sbatch 拒绝了作业：\n"_s + why.trimmed();
}

QString no_job_id_text(const QByteArray &answer)
{
    return u"sbatch 没有给出作业号：\n"_s + QString::fromUtf8(answer).trimmed();
}
