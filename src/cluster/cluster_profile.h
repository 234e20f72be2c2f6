#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

// Where and how a calculation runs on a Slurm cluster.
struct ClusterProfile
{
    QString name;
    // True when this machine is the login node: Slurm's commands run here, without ssh.
    bool local_login = false;
    QString login; // user@host, or a host name from the user's ssh configuration
    int port = 0; // 0: the port ssh's configuration gives
    // Where job folders are made on the login node; relative to the home folder unless absolute.
    QString remote_folder = QStringLiteral("velquin");
    // sbatch options; empty texts and 0 CPUs leave Slurm's defaults.
    QString partition, time_limit, memory, account;
    int cpus_per_task = 0;
    // A batch of molecules goes as one job array: how many of its tasks may run at once (sbatch's
    // --array=…%K); 0 leaves it to Slurm.
    int array_task_limit = 0;
    QString extra_options; // split like a shell command line
    // The user's own lines, run in the job before xtb (e.g. "module load xtb").
    QString setup_lines;

    bool operator==(const ClusterProfile &) const = default;
};

// What is wrong with a profile, for the user; empty when it can be used.
QString profile_problem(const ClusterProfile &profile);

// sbatch's options for the profile, one argument each; empty when the extra options cannot be
// split (profile_problem says so).
QStringList sbatch_options(const ClusterProfile &profile);

// The job folders' parent as the profile names it, with a leading "~/" taken as the home folder.
QString remote_folder_path(const ClusterProfile &profile);

// Profiles kept between program runs, in the settings' group of their own.
QList<ClusterProfile> load_cluster_profiles(QSettings &settings);
void save_cluster_profiles(QSettings &settings, const QList<ClusterProfile> &profiles);

// Reading and writing one profile at the settings' current group; for the followed jobs too.
ClusterProfile read_cluster_profile(const QSettings &settings);
void write_cluster_profile(QSettings &settings, const ClusterProfile &profile);
