#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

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
