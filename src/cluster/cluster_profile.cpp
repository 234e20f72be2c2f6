/*
 * Checks a Slurm cluster profile, turns it into sbatch arguments and a remote folder path, and
 * keeps a list of profiles in QSettings. A profile should pass the check before its options are
 * built, because options that cannot be split yield an empty list with no error text. The stored
 * list is an array in one group, and each element goes through the same pair of functions that
 * reads or writes a single profile at the current group. Those two must agree on every key, or a
 * field is lost between program runs.
 */
#include "cluster/cluster_profile.h"

#include "calc/shell_split.h"
#include "tools/tr.h"

#include <QRegularExpression>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {
const QString profiles_group = u"cluster_profiles"_s;
} // namespace

// Tests run in order and the first failure is returned, so the user sees one problem at a time.
QString profile_problem(const ClusterProfile &profile)
{
    if (profile.name.trimmed().isEmpty())
        return Tr::tr("请填写配置名称。");
    // A local login runs Slurm's commands without ssh, so whatever is left in the login field is
    // not checked.
    if (!profile.local_login) {
        if (profile.login.trimmed().isEmpty())
            return Tr::tr("请填写登录节点（user@host）。");
        // ssh would take a leading "-" as one of its own options.
        if (profile.login.startsWith(u'-') || profile.login.contains(QRegularExpression(u"\\s"_s)))
            return Tr::tr("登录节点不能以 - 开头，也不能含空白。");
    }
    // The same split as in sbatch_options, so a profile that passes here also gets its options
    // there.
    if (split_shell_words(profile.extra_options).error != SplitError::None)
        return Tr::tr("其他 sbatch 选项无法拆分（引号没有配对，或以反斜杠结尾）。");
    return {};
}

QStringList sbatch_options(const ClusterProfile &profile)
{
    const SplitResult extra = split_shell_words(profile.extra_options);
    if (extra.error != SplitError::None)
        return {};
    QStringList options;
    // Blank values add nothing; " 4G " for memory becomes "--mem=4G".
    const auto add = [&](const QString &option, const QString &value) {
        if (!value.trimmed().isEmpty())
            options << option + value.trimmed();
    };
    add(u"--partition="_s, profile.partition);
    add(u"--time="_s, profile.time_limit);
    if (profile.cpus_per_task > 0)
        options << u"--cpus-per-task="_s + QString::number(profile.cpus_per_task);
    add(u"--mem="_s, profile.memory);
    add(u"--account="_s, profile.account);
    // The user's own words come last, after the options made from fields. The array task limit is
    // not among them.
    return options + extra.words;
}

// "~" and "~/" both give an empty path, meaning the home folder itself; "~/jobs//" gives "jobs".
QString remote_folder_path(const ClusterProfile &profile)
{
    QString folder = profile.remote_folder.trimmed();
    if (folder == u"~"_s)
        return {};
    if (folder.startsWith(u"~/"_s))
        folder.remove(0, 2);
    // The size test keeps "/" whole, since chopping it would turn the root into the home folder.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

ClusterProfile read_cluster_profile(const QSettings &settings)
{
    ClusterProfile profile;
    profile.name = settings.value(u"name"_s).toString();
    profile.local_login = settings.value(u"local_login"_s, false).toBool();
    profile.login = settings.value(u"login"_s).toString();
    profile.port = settings.value(u"port"_s, 0).toInt();
    // A missing key keeps the struct's default folder, while a stored empty text stays empty.
    profile.remote_folder = settings.value(u"remote_folder"_s, profile.remote_folder).toString();
    profile.partition = settings.value(u"partition"_s).toString();
    profile.time_limit = settings.value(u"time_limit"_s).toString();
    profile.cpus_per_task = settings.value(u"cpus_per_task"_s, 0).toInt();
    profile.array_task_limit = settings.value(u"array_task_limit"_s, 0).toInt();
    profile.memory = settings.value(u"memory"_s).toString();
    profile.account = settings.value(u"account"_s).toString();
    profile.extra_options = settings.value(u"extra_options"_s).toString();
    profile.setup_lines = settings.value(u"setup_lines"_s).toString();
    return profile;
}

void write_cluster_profile(QSettings &settings, const ClusterProfile &profile)
{
    settings.setValue(u"name"_s, profile.name);
    settings.setValue(u"local_login"_s, profile.local_login);
    settings.setValue(u"login"_s, profile.login);
    settings.setValue(u"port"_s, profile.port);
    settings.setValue(u"remote_folder"_s, profile.remote_folder);
    settings.setValue(u"partition"_s, profile.partition);
    settings.setValue(u"time_limit"_s, profile.time_limit);
    settings.setValue(u"cpus_per_task"_s, profile.cpus_per_task);
    settings.setValue(u"array_task_limit"_s, profile.array_task_limit);
    settings.setValue(u"memory"_s, profile.memory);
    settings.setValue(u"account"_s, profile.account);
    settings.setValue(u"extra_options"_s, profile.extra_options);
    settings.setValue(u"setup_lines"_s, profile.setup_lines);
}

QList<ClusterProfile> load_cluster_profiles(QSettings &settings)
{
    QList<ClusterProfile> profiles;
    const int count = settings.beginReadArray(profiles_group);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        profiles << read_cluster_profile(settings);
    }
    settings.endArray();
    return profiles;
}

void save_cluster_profiles(QSettings &settings, const QList<ClusterProfile> &profiles)
{
    // Without this, saving one profile over three would leave the old second and third entries in
    // the settings.
    settings.remove(profiles_group);
    settings.beginWriteArray(profiles_group, int(profiles.size()));
    for (int i = 0; i < profiles.size(); ++i) {
        settings.setArrayIndex(i);
        write_cluster_profile(settings, profiles[i]);
    }
    settings.endArray();
}
