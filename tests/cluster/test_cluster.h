#pragma once

#include "cluster/cluster_profile.h"
#include "support/files.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

// What cluster_up.sh wrote about the test cluster it brought up, read once per test program.
struct TestCluster
{
    QString unavailable; // why there is no cluster (not root); empty when there is one
    QMap<QString, QString> facts; // SLURM_CONF, SSH_PATH, SSH_PORT, LOGIN_USER, …

    static TestCluster read(const QString &run_folder)
    {
        TestCluster cluster;
        QFile unavailable(run_folder + QStringLiteral("/unavailable"));
        if (unavailable.open(QIODevice::ReadOnly)) {
            cluster.unavailable = QString::fromUtf8(unavailable.readAll()).trimmed();
            return cluster;
        }
        QFile env(run_folder + QStringLiteral("/env"));
        if (!env.open(QIODevice::ReadOnly)) {
            cluster.unavailable = QStringLiteral("cluster_up.sh left no env file");
            return cluster;
        }
        for (const QByteArray &line : env.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                cluster.facts.insert(
                    QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
        }
        return cluster;
    }

    // Slurm's commands find the test cluster, and `ssh` is the real one reading the test's
    // configuration (its keys and known hosts).
    void enter() const
    {
        qputenv("SLURM_CONF", facts.value(QStringLiteral("SLURM_CONF")).toLocal8Bit());
        qputenv(
            "PATH", facts.value(QStringLiteral("SSH_PATH")).toLocal8Bit() + ':' + qgetenv("PATH"));
    }
};

// The login node gone: its sshd no longer listens, and the connection that Velquin's ssh shares
// between commands is closed, so that every new command is refused.
inline void login_node_down(const ClusterProfile &profile)
{
    using namespace Qt::StringLiterals;
    const QString run = QStringLiteral(VELQUIN_CLUSTER_RUN);
    const QString pid = QString::fromLatin1(read_all(run + u"/ssh/sshd.pid"_s)).trimmed();
    QProcess::execute(u"kill"_s, {u"-TERM"_s, pid});
    QTRY_VERIFY(!QFileInfo::exists(u"/proc/"_s + pid));
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QProcess::execute(u"ssh"_s,
        {u"-o"_s,
            u"ControlPath="_s + (shared.isEmpty() ? QDir::tempPath() : shared)
                + u"/velquin-ssh/%C"_s,
            u"-p"_s, QString::number(profile.port), u"-O"_s, u"exit"_s, profile.login});
}

// sshd back as cluster_up.sh started it; it listens once the command has returned.
inline void login_node_up()
{
    using namespace Qt::StringLiterals;
    const QString run = QStringLiteral(VELQUIN_CLUSTER_RUN);
    QProcess::execute(u"/usr/sbin/sshd"_s,
        {u"-f"_s, run + u"/ssh/sshd_config"_s, u"-E"_s, run + u"/ssh/sshd.log"_s});
}

// The login node down while the object lives, or until up(): it comes back however the test
// ends, so that a failure leaves the next tests their login node.
class LoginNodeDown
{
public:
    explicit LoginNodeDown(const ClusterProfile &profile) { login_node_down(profile); }
    ~LoginNodeDown() { up(); }
    LoginNodeDown(const LoginNodeDown &) = delete;
    LoginNodeDown &operator=(const LoginNodeDown &) = delete;

    void up()
    {
        if (std::exchange(m_down, false))
            login_node_up();
    }

private:
    bool m_down = true;
};
