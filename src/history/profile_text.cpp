/*
 * Turns a ClusterProfile into one compact JSON object and builds it again from that text. Both
 * directions spell out the same keys by hand, so a new field has to be added to the writer and the
 * reader alike. Reading starts from a default-constructed profile and overwrites only what the
 * object holds with the expected type.
 */
#include "history/profile_text.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

QString profile_text(const ClusterProfile &profile)
{
    const QJsonObject object{
        {u"name"_s, profile.name},
        {u"local_login"_s, profile.local_login},
        {u"login"_s, profile.login},
        {u"port"_s, profile.port},
        {u"remote_folder"_s, profile.remote_folder},
        {u"partition"_s, profile.partition},
        {u"time_limit"_s, profile.time_limit},
        {u"memory"_s, profile.memory},
        {u"account"_s, profile.account},
        {u"cpus_per_task"_s, profile.cpus_per_task},
        {u"array_task_limit"_s, profile.array_task_limit},
        {u"extra_options"_s, profile.extra_options},
        {u"setup_lines"_s, profile.setup_lines},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ClusterProfile profile_of(const QString &text)
{
    // Text that is not a JSON object gives an empty object here, so no error is reported and the
    // result is a default profile.
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    ClusterProfile profile;
    // The field's present value is also the fallback, so a missing key or a value that is not a
    // string leaves it unchanged.
    const auto take
        = [&](const QString &key, QString &field) { field = object.value(key).toString(field); };
    take(u"name"_s, profile.name);
    profile.local_login = object.value(u"local_login"_s).toBool(profile.local_login);
    take(u"login"_s, profile.login);
    profile.port = object.value(u"port"_s).toInt(profile.port);
    take(u"remote_folder"_s, profile.remote_folder);
    take(u"partition"_s, profile.partition);
    take(u"time_limit"_s, profile.time_limit);
    take(u"memory"_s, profile.memory);
    take(u"account"_s, profile.account);
    profile.cpus_per_task = object.value(u"cpus_per_task"_s).toInt(profile.cpus_per_task);
    // Profiles kept before job arrays have no limit.
    profile.array_task_limit = object.value(u"array_task_limit"_s).toInt(profile.array_task_limit);
    take(u"extra_options"_s, profile.extra_options);
    take(u"setup_lines"_s, profile.setup_lines);
    return profile;
}
