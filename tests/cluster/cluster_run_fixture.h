#pragma once

#include "calc/md_input.h"
#include "calc/xtb_command.h"
#include "cluster/cluster_run.h"
#include "cluster/test_cluster.h"
#include "history/history_cluster_stores.h"
#include "support/files.h"
#include "support/recorded.h"
#include "support/small_disk.h"
#include "support/stored_jobs.h"

#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

inline constexpr int run_timeout_ms = 100000;

// Everything one run told: xtb's lines, Velquin's notices, and its end.
struct Watched
{
    explicit Watched(ClusterRun &run)
        : ended(&run, &ClusterRun::ended)
    {
        QObject::connect(&run, &ClusterRun::lines, &run, [this](const QString &t) { lines += t; });
        QObject::connect(
            &run, &ClusterRun::notice, &run, [this](const QString &t) { notices += t; });
    }
    bool wait_end(int timeout_ms = run_timeout_ms)
    {
        return !ended.isEmpty() || ended.wait(timeout_ms);
    }
    RunEnd end() const { return ended.first().first().value<RunEnd>(); }

    QString lines;
    QString notices;
    QSignalSpy ended;
};

inline QString md_text(const QString &picoseconds)
{
    return u"$md\ntime= %1\nstep= 1\ntemp= 300\nshake= 0\ndump= 50\n$end\n"_s.arg(picoseconds);
}

inline QStringList files_named(const QString &folder, const QString &name)
{
    QStringList found;
    QDirIterator it(folder, {name}, QDir::AllEntries | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// Slurm's controller stopped with SIGSTOP while the object lives: every request to it waits,
// as on a busy controller. It goes on again however the test ends.
struct FrozenController
{
    FrozenController()
        : pid(QString::fromLatin1(
            read_all(QStringLiteral(VELQUIN_CLUSTER_RUN) + u"/slurm/slurmctld.pid"_s))
                  .trimmed())
    {
        QProcess::execute(u"kill"_s, {u"-STOP"_s, pid});
    }
    ~FrozenController() { QProcess::execute(u"kill"_s, {u"-CONT"_s, pid}); }
    FrozenController(const FrozenController &) = delete;
    FrozenController &operator=(const FrozenController &) = delete;

    QString pid;
};

// Runs of xtb on the real Slurm and sshd that cluster_up.sh brought up, each in a fresh input
// folder, with profiles for both ways of reaching the cluster.
class ClusterRunFixture : public QObject
{
protected:
    TestCluster m_cluster;
    QTemporaryDir m_work;
    int m_inputs = 0;
    // The followed jobs kept as the window keeps them.
    QTemporaryDir m_data;
    HistoryStore m_history{m_data.filePath(u"history.sqlite"_s)};
    HistoryFollowedJobStore m_followed{m_history};

    QString fact(const char *name) const
    {
        return m_cluster.facts.value(QString::fromLatin1(name));
    }

    ClusterProfile ssh_profile() const
    {
        ClusterProfile profile;
        profile.name = u"test"_s;
        profile.login = fact("LOGIN_USER") + u"@127.0.0.1"_s;
        profile.port = fact("SSH_PORT").toInt();
        // Blanks, Chinese, quotes and a command substitution: all must reach the folder as is.
        profile.remote_folder = u"velquin jobs/%1/作业 '$(touch pwned)' \"x\""_s.arg(
            QFileInfo(m_work.path()).fileName());
        profile.setup_lines
            = u"export VELQUIN_SETUP_MARK=\"set up\"\necho \"$VELQUIN_SETUP_MARK\""_s;
        return profile;
    }

    QString remote_parent(const ClusterProfile &profile) const
    {
        return profile.local_login ? profile.remote_folder
                                   : fact("LOGIN_HOME") + u'/' + profile.remote_folder;
    }

    ClusterProfile local_profile()
    {
        ClusterProfile profile;
        profile.name = u"here"_s;
        profile.local_login = true;
        profile.remote_folder = m_work.filePath(u"local jobs 作业"_s);
        return profile;
    }

    // A fresh folder holding water under `name`, and the command for `task` on it.
    // `in` is the input's folder, a new one of the test's own unless given.
    QStringList water(const QString &task, const QString &name = u"water.xyz"_s,
        const QString &md_time = {}, const QString &in = {})
    {
        const QString folder
            = in.isEmpty() ? m_work.filePath(u"input %1 输入"_s.arg(++m_inputs)) : in;
        QDir().mkpath(folder);
        const QString xyz = folder + u'/' + name;
        QFile::copy(fixtures + u"/water.xyz"_s, xyz);
        if (!md_time.isEmpty())
            write_md_input(folder, md_text(md_time));
        XtbSettings settings{.xyz_file = xyz,
            .method = u"gfn2-xtb"_s,
            .task = task,
            .convergence = u"normal"_s,
            .charge = u"0"_s,
            .spin = u"1"_s,
            .solvent = u"none"_s,
            .custom_params = {},
            .molden = false};
        return build_xtb_command(settings).arguments;
    }

    static QString input_folder(const QStringList &command) { return QFileInfo(command[1]).path(); }

    // A run that is past the queue and has shown some of xtb's lines.
    static bool running(const Watched &watched)
    {
        return watched.notices.contains(u"运行中"_s) && !watched.lines.isEmpty();
    }

    QList<FollowedJob> followed() const { return followed_jobs_in(m_history.path()); }

    void scancel(const QString &job_id) { QProcess::execute(u"scancel"_s, {job_id}); }

    void enter_cluster()
    {
        m_cluster = TestCluster::read(QStringLiteral(VELQUIN_CLUSTER_RUN));
        if (!m_cluster.unavailable.isEmpty())
            QSKIP(qPrintable(u"no test cluster: "_s + m_cluster.unavailable));
        m_cluster.enter();
        qRegisterMetaType<RunEnd>();
    }
};
