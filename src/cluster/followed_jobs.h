#pragma once

#include "cluster/cluster_profile.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

// A job Velquin submitted and has not yet brought back: enough to find it again after the
// program was closed, even if the profile has since been changed or removed.
struct FollowedJob
{
    ClusterProfile profile; // as it was at submission
    QString job_id;
    QString job_folder; // on the login node; relative to the home folder unless absolute
    QString input_folder; // here: where the results go
    QStringList uploaded; // names copied into the job folder, not fetched back
    // The user stopped it: its results are not the input folder's any more, and a cancel that
    // may never have reached Slurm (the window closed at once) is sent at the next start.
    bool stop_requested = false;

    bool operator==(const FollowedJob &) const = default;
};

// The followed jobs kept between program runs. A job is known by its job folder, which is
// unique to it: adding it again replaces it.
QList<FollowedJob> load_followed_jobs(QSettings &settings);
void add_followed_job(QSettings &settings, const FollowedJob &job);
void remove_followed_job(QSettings &settings, const QString &job_folder);
