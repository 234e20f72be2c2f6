#include "cluster/cluster_run_fixture.h"
#include "support/registered_test.h"

// Slurm's time limit, which takes at least a minute to reach: a program of its own, so that
// it runs beside the other cluster tests. On the login node itself, so that a test taking the
// test's sshd down for a while cannot touch it.
class TestClusterTimeLimit : public ClusterRunFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { enter_cluster(); }

    void a_time_limit_ends_the_job()
    {
        ClusterProfile profile = local_profile();
        profile.time_limit = u"1"_s;
        const QStringList command = water(u"md"_s, u"water.xyz"_s, u"100000"_s);
        ClusterRun run(profile, command, command[1], m_followed);
        Watched watched(run);
        run.start();
        // Slurm checks time limits every 30 s: the one-minute limit ends the job within 90 s.
        QVERIFY(watched.wait_end(150000));

        const RunEnd end = watched.end();
        QCOMPARE(end.scheduler_state, u"TIMEOUT"_s);
        QCOMPARE(end.exit_code, 143);
        QVERIFY(!end.stop_requested);
        QVERIFY(watched.notices.contains(u"结束：TIMEOUT（超出时间限制，TimeLimit）"_s));
    }
};

VELQUIN_TEST(TestClusterTimeLimit)
#include "test_cluster_time_limit.moc"
