/*
 * Runs xtb jobs through a live Slurm and checks what the user would be told and which files come
 * back. Most tests take one path: water() prepares an input and its command, a ClusterRun submits
 * and follows the job, and a Watched gathers its output lines, its notices and its end. They share
 * m_followed, the list of jobs still to be looked after: a job enters it before sbatch is asked
 * and leaves once nothing remains to be done for it. A test that expects its job to stay listed
 * must therefore remove it, and cancel it if it still runs, before the next test starts.
 */
#include "calc/calculation_session.h"
#include "cluster/cluster_run_fixture.h"
#include "cluster/followed_job_states.h"
#include "cluster/job_folder.h"
#include "cluster/run_places.h"
#include "history/history_cluster_stores.h"
#include "support/registered_test.h"

#include <QStorageInfo>
#include <memory>

// The real Slurm and sshd that cluster_up.sh brought up, with the real xtb as each job.
class TestClusterRun : public ClusterRunFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { enter_cluster(); }
    // Qt Test calls this before each test and each data row, so a job that one of them leaves in
    // the followed list is noticed at the start of the next.
    void init() { QVERIFY(followed().isEmpty()); }

    // Goes through CalculationSession and RunPlaces, where the other tests build a ClusterRun
    // themselves, so it also covers how a request finds its profile.
    void the_session_takes_a_job_from_its_request_to_its_report()
    {
        HistoryProfileStore profiles(m_history);
        QVERIFY(profiles.put({}, ssh_profile()));
        RunPlaces places(profiles, m_followed);
        CalculationSession session(places);
        QSignalSpy finished(&session, &CalculationSession::finished);
        RunRequest request;
        // The second element of the command is the path of the input file; the other tests hand
        // the same element to ClusterRun.
        request.input = water(u"opt"_s)[1];
        request.export_format = u"mol"_s;
        // The place is given by the profile's name, which has to match the profile put into the
        // store above.
        request.place = ssh_profile().name;

        QVERIFY(session.start(request));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);

        const RunReport report = finished[0][0].value<RunReport>();
        QVERIFY2(report.verdict.outcome == RunVerdict::Outcome::Completed,
            qPrintable(report.verdict.end.scheduler_state + u' ' + report.verdict.end.failure));
        QCOMPARE(report.verdict.end.scheduler_state, u"COMPLETED"_s);
        QVERIFY(!report.job_id.isEmpty());
        // The job ran to its end without a stop, so the results lie directly in the input's
        // folder.
        QCOMPARE(report.folder(), QFileInfo(request.input).path());
        QCOMPARE(report.results.optimised->atoms.size(), 3);
        QVERIFY(QFileInfo(report.folder() + u"/xtbopt.mol"_s).size() > 0);
        QVERIFY(followed().isEmpty());
    }

    void optimisation_through_ssh_from_submit_to_results()
    {
        const ClusterProfile profile = ssh_profile();
        const QStringList command = water(u"opt"_s);
        ClusterRun run(profile, command, command[1], m_followed);
        Watched watched(run);
        run.start();
        // Stoppable from the submission on; followed once Slurm has taken the job.
        QVERIFY(run.child_running());
        // Waiting for the end as well lets a failed submission stop the wait at once; the checks
        // that follow then fail without the full 30 seconds passing.
        QTRY_VERIFY_WITH_TIMEOUT(!run.job().job_id.isEmpty() || !watched.ended.isEmpty(), 30000);
        QCOMPARE(followed().size(), 1);
        QVERIFY(watched.wait_end());

        const RunEnd end = watched.end();
        QCOMPARE(end.kind, RunEnd::Kind::Exited);
        QCOMPARE(end.exit_code, 0);
        QCOMPARE(end.scheduler_state, u"COMPLETED"_s);
        QVERIFY(watched.notices.startsWith(u"已提交作业 "_s + run.job().job_id));
        // The profile's own lines ran first, in the job's shell; then xtb, decoded as locally.
        QVERIFY(watched.lines.startsWith(u"set up\n"_s));
        QVERIFY(watched.lines.contains(u"GEOMETRY OPTIMIZATION CONVERGED"_s));
        QVERIFY(watched.lines.contains(u"Eh/alpha"_s));
        QVERIFY(watched.lines.endsWith(u'\n'));
        const QString folder = input_folder(command);
        QVERIFY(read_all(folder + u"/xtbopt.xyz"_s).startsWith("3\n energy: "));
        QVERIFY(QFile::exists(folder + u"/charges"_s));
        // The leading dot makes this a hidden file, so the fetch must not pass over hidden names.
        QVERIFY(QFile::exists(folder + u"/.xtboptok"_s));
        // The job script is the run's own tool and is not brought back with the results.
        QVERIFY(!QFile::exists(folder + u"/velquin-job.sh"_s));
        QVERIFY(watched.notices.contains(u"已取回结果到 "_s + folder));
        // The job folder is gone from the cluster and from the followed list.
        QCOMPARE(QDir(remote_parent(profile)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList());
        QVERIFY(followed().isEmpty());
        // The working directory belongs to the whole process, so relative paths used after a run
        // refer to the input's folder.
        QCOMPARE(QDir::currentPath(), folder);
    }

    void the_same_on_this_machine_as_login_node()
    {
        const ClusterProfile profile = local_profile();
        const QStringList command = water(u"opt"_s);
        ClusterRun run(profile, command, command[1], m_followed);
        Watched watched(run);
        run.start();
        QVERIFY(watched.wait_end());

        const RunEnd end = watched.end();
        QCOMPARE(end.exit_code, 0);
        QCOMPARE(end.scheduler_state, u"COMPLETED"_s);
        QVERIFY(watched.lines.contains(u"GEOMETRY OPTIMIZATION CONVERGED"_s));
        QVERIFY(QFile::exists(input_folder(command) + u"/xtbopt.xyz"_s));
        // With this machine as login node the profile's folder is an ordinary local path and can
        // be listed without asking for the login user's home.
        QCOMPARE(QDir(profile.remote_folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList());
    }

    void hostile_file_names_run_nothing_data()
    {
        QTest::addColumn<bool>("local");
        QTest::newRow("through ssh") << false;
        QTest::newRow("this machine") << true;
    }

    void hostile_file_names_run_nothing()
    {
        QFETCH(bool, local);
        const ClusterProfile profile = local ? local_profile() : ssh_profile();
        // The name holds both forms of command substitution, a semicolon and both kinds of quotes.
        // A shell that met it unquoted would run touch and leave a file called pwned.
        const QString name = u"$(touch pwned);'x\"`touch pwned`.xyz"_s;
        const QStringList command = water(u"md"_s, name, u"0.05"_s);
        ClusterRun run(profile, command, command[1], m_followed);
        Watched watched(run);
        run.start();
        QVERIFY(watched.wait_end());

        QCOMPARE(watched.end().exit_code, 0);
        // The name has to come through unchanged as well, not just without being run.
        QVERIFY(watched.lines.contains(name));
        QVERIFY(QFile::exists(input_folder(command) + u"/xtb.trj"_s));
        // The name passes through this machine and through the cluster, so both the login user's
        // home and the local work folder are searched.
        for (const QString &place : {fact("LOGIN_HOME"), m_work.path()})
            QCOMPARE(files_named(place, u"pwned"_s), QStringList());
    }

    void stop_cancels_a_running_md_job()
    {
        // The last argument makes the dynamics far longer than the test, against 0.05 for a run
        // that is meant to finish, so the job is still going when the stop comes.
        const QStringList command = water(u"md"_s, u"water.xyz"_s, u"100000"_s);
        ClusterRun run(ssh_profile(), command, command[1], m_followed);
        Watched watched(run);
        run.start();
        // Stopping before the job runs would cancel a waiting job, and there would be neither an
        // exit record nor a trajectory to check.
        QTRY_VERIFY_WITH_TIMEOUT(running(watched), 30000);
        QVERIFY(run.child_running());
        run.stop();
        QVERIFY(watched.wait_end());

        // A stopped job still counts as Exited, with stop_requested telling it from one that ended
        // by itself. Its exit code is 143, which is 128 plus 15, the number of SIGTERM.
        const RunEnd end = watched.end();
        QCOMPARE(end.kind, RunEnd::Kind::Exited);
        QVERIFY(end.stop_requested);
        QCOMPARE(end.scheduler_state, u"CANCELLED"_s);
        // The job script's own record of the SIGTERM that Slurm sent.
        QCOMPARE(end.exit_code, 143);
        QVERIFY(watched.notices.contains(u"已取消作业 %1（scancel）\n"_s.arg(run.job().job_id)));
        QVERIFY(watched.notices.contains(u"结束：CANCELLED（已取消）"_s));
        // What the dynamics wrote up to the stop comes back, into a subfolder named after the
        // job: the input's folder may already hold the next run, which must see only its files.
        const QString folder = input_folder(command);
        // The subfolder takes the last part of the job folder's path as its name.
        const QString beside = folder + u'/' + QFileInfo(run.job().job_folder).fileName();
        QVERIFY(read_all(beside + u"/xtb.trj"_s).size() > 0);
        QVERIFY(watched.notices.contains(
            u"已停止的作业 %1 的结果取回到子文件夹 %2："_s.arg(run.job().job_id, beside)));
        // Subfolders are not listed by this filter, so just the two input files may remain beside
        // the job's subfolder.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
            QStringList({u"md.inp"_s, u"water.xyz"_s}));
    }

    void stop_with_the_login_node_unreachable()
    {
        const ClusterProfile profile = ssh_profile();
        const QStringList command = water(u"md"_s, u"water.xyz"_s, u"100000"_s);
        ClusterRun run(profile, command, command[1], m_followed);
        Watched watched(run);
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(running(watched), 30000);
        login_node_down(profile);
        run.stop();
        // The result is kept and checked only after the clean-up: a failing QVERIFY returns from
        // the function at once, which would leave the login node down and the job running for the
        // tests that follow.
        const bool ended = watched.wait_end(60000);
        login_node_up();
        const QString id = run.job().job_id;
        scancel(id);
        QVERIFY(ended);

        // The cancel failed and says so; the job was never seen to end, so it is neither failed
        // nor done, and stays followed.
        QCOMPARE(watched.end().kind, RunEnd::Kind::OutOfReach);
        QVERIFY2(watched.notices.contains(u"ERROR: 取消作业 %1 失败：无法连接登录节点 "_s.arg(id)),
            qPrintable(watched.notices));
        QVERIFY(watched.notices.endsWith(u"作业仍在集群上运行，已保留在跟踪列表中\n"_s));
        QCOMPARE(followed().size(), 1);
        // The job stays listed by design here, so the test takes it off itself; otherwise init()
        // would fail for the next test.
        m_followed.remove(run.job().job_folder);
    }

    // The login node stops answering while the job runs: it is looked at again after growing
    // pauses, each said in the pane, and followed on once the node answers; when it never does,
    // the run ends neither failed nor done, with the job still followed.
    void the_login_node_unreachable_for_a_while_data()
    {
        QTest::addColumn<bool>("comes_back");
        QTest::newRow("back after a moment") << true;
        QTest::newRow("gone for good") << false;
    }

    void the_login_node_unreachable_for_a_while()
    {
        QFETCH(bool, comes_back);
        using namespace std::chrono_literals;
        const ClusterProfile profile = ssh_profile();
        const QStringList command = water(u"md"_s, u"water.xyz"_s, u"100000"_s);
        // The pauses between attempts are passed in, so that giving up takes about 6 seconds of
        // waiting (1 + 2 + 3) plus the attempts themselves.
        ClusterRun run(profile, command, command[1], m_followed, LoginRetries({1s, 2s, 3s}));
        Watched watched(run);
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(running(watched), 30000);
        LoginNodeDown down(profile);
        // Seeing the first pause announced proves that the run has noticed the loss; bringing the
        // node back earlier could leave nothing to reconnect.
        QTRY_VERIFY2_WITH_TIMEOUT(watched.notices.contains(u"无法连接登录节点，1 秒后重试…\n"_s),
            qPrintable(watched.notices), 10000);
        if (comes_back) {
            down.up();
            QTRY_VERIFY2_WITH_TIMEOUT(watched.notices.contains(u"已重新连接登录节点\n"_s),
                qPrintable(watched.notices), 20000);
            // The dynamics would go on far beyond the test, so the run that found its node again
            // is ended by a stop. In the other row nothing is stopped: the run has to give up by
            // itself.
            run.stop();
        }
        const bool ended = watched.wait_end(60000);
        down.up();
        // Needed for the row where the node stays away, since that job is still running on the
        // cluster after the run has given up. It comes before the check, so it happens even if the
        // wait timed out.
        scancel(run.job().job_id);
        QVERIFY(ended);

        const RunEnd end = watched.end();
        if (comes_back) {
            QCOMPARE(end.kind, RunEnd::Kind::Exited);
            QCOMPARE(end.scheduler_state, u"CANCELLED"_s);
            QVERIFY(followed().isEmpty());
            return;
        }
        QCOMPARE(end.kind, RunEnd::Kind::OutOfReach);
        QVERIFY2(end.failure.startsWith(u"无法连接登录节点 "_s), qPrintable(end.failure));
        // Matching the end of the notices shows that the three pauses follow each other directly
        // and that nothing is announced after the last one.
        QVERIFY2(watched.notices.endsWith(u"无法连接登录节点，1 秒后重试…\n"
                                          u"无法连接登录节点，2 秒后重试…\n"
                                          u"无法连接登录节点，3 秒后重试…\n"_s),
            qPrintable(watched.notices));
        QCOMPARE(followed().size(), 1);
        m_followed.remove(run.job().job_folder);
    }

    // Slurm's reason changes while the job stays pending: each change is told, with who holds it.
    void a_held_job_says_who_holds_it()
    {
        ClusterProfile profile = ssh_profile();
        // Slurm takes the job but does not start it, which gives the test time to see the reason
        // for the wait.
        profile.extra_options = u"--hold"_s;
        const QStringList command = water(u"opt"_s);
        ClusterRun run(profile, command, command[1], m_followed);
        Watched watched(run);
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(!run.job().job_id.isEmpty() || !watched.ended.isEmpty(), 30000);
        const QString id = run.job().job_id;
        const QString by_user = u"作业 %1 排队中（被用户挂起，JobHeldUser）\n"_s.arg(id);
        const QString by_admin = u"作业 %1 排队中（被管理员挂起，JobHeldAdmin）\n"_s.arg(id);
        QTRY_VERIFY_WITH_TIMEOUT(watched.notices.contains(by_user), 30000);
        // Holding the job again, now from the account that runs the tests, changes the reason from
        // JobHeldUser to JobHeldAdmin. The state stays pending, so a run that reported only new
        // states would say nothing here.
        QProcess::execute(u"scontrol"_s, {u"hold"_s, id});
        QTRY_VERIFY2_WITH_TIMEOUT(
            watched.notices.contains(by_admin), qPrintable(watched.notices), 30000);
        // Without the release the job would stay pending and the run would never end.
        QProcess::execute(u"scontrol"_s, {u"release"_s, id});
        QVERIFY(watched.wait_end());

        QCOMPARE(watched.end().exit_code, 0);
        QCOMPARE(watched.end().scheduler_state, u"COMPLETED"_s);
        QVERIFY(watched.notices.indexOf(by_user) < watched.notices.indexOf(by_admin));
    }

    // Stopped while sbatch still works on it: cancelled as soon as its id is known, and never
    // said to wait once the cancel is on its way.
    void stop_during_the_submission()
    {
        const QStringList command = water(u"opt"_s);
        ClusterRun run(ssh_profile(), command, command[1], m_followed);
        Watched watched(run);
        run.start();
        // No event is processed between start() and stop(), so the stop arrives before any job id
        // can have come back.
        run.stop();
        QVERIFY(watched.wait_end());

        QVERIFY(watched.end().stop_requested);
        // Although the stop came first, the id has to be learnt: without it there would be nothing
        // to hand to scancel.
        const QString id = run.job().job_id;
        QVERIFY2(watched.notices.contains(u"已取消作业 %1（scancel）\n"_s.arg(id)),
            qPrintable(watched.notices));
        QVERIFY2(!watched.notices.contains(u"排队中"_s), qPrintable(watched.notices));
        QVERIFY(followed().isEmpty());
    }

    void a_requeued_job_is_followed_from_its_new_start()
    {
        const QStringList command = water(u"md"_s, u"water.xyz"_s, u"100000"_s);
        ClusterRun run(ssh_profile(), command, command[1], m_followed);
        Watched watched(run);
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(running(watched), 30000);
        // A requeued job keeps its id but starts over, with its output written again from the
        // beginning. An offset remembered from the first start would then point into the wrong
        // text.
        QProcess::execute(u"scontrol"_s, {u"requeue"_s, run.job().job_id});
        QTRY_VERIFY2_WITH_TIMEOUT(watched.notices.contains(u"作业已重新排队，xtb 从头开始\n"_s),
            qPrintable(watched.notices), 90000);
        // Marks where the first start's output ends, so that the checks below look only at what
        // came after it.
        const qsizetype before = watched.lines.size();
        // The banner comes after the profile's set-up lines, so once it is there the beginning of
        // the new output has arrived too. The long limit allows for Slurm holding a requeued job
        // back for a while.
        QTRY_VERIFY_WITH_TIMEOUT(watched.lines.indexOf(u"x T B"_s, before) > 0, 90000);
        run.stop();
        QVERIFY(watched.wait_end());

        // The new start's output from its first line, not a piece from the old offset on.
        QVERIFY2(watched.lines.mid(before).startsWith(u"set up\n"_s),
            qPrintable(watched.lines.mid(before, 300)));
        QVERIFY(followed().isEmpty());
    }

    void a_job_that_xtb_fails()
    {
        const QStringList command = water(u"opt"_s);
        // Replaces the valid input that water() wrote. The count of three atoms is right, but Xx
        // is no element, so xtb starts and then gives up.
        write_file(command[1], "3\nnot a molecule\nXx 0 0 0\nH 0 0 1\nH 0 1 0\n");
        ClusterRun run(ssh_profile(), command, command[1], m_followed);
        Watched watched(run);
        run.start();
        QVERIFY(watched.wait_end());

        const RunEnd end = watched.end();
        // xtb ran and reported a status, so this is an Exited end with code 1. Failed is kept for
        // runs without a result to rely on, such as a refused submission or an incomplete job.
        QCOMPARE(end.kind, RunEnd::Kind::Exited);
        QCOMPARE(end.exit_code, 1);
        QCOMPARE(end.scheduler_state, u"FAILED"_s);
        QVERIFY(watched.notices.contains(u"结束：FAILED（退出码不为零，NonZeroExitCode）"_s));
        QVERIFY(watched.lines.contains(u"[ERROR]"_s));
    }

    // What a full disk or a dead node leaves: Slurm calls the job completed with exit code 0,
    // but the job script could not record xtb's status, or xtb's output was cut short. The
    // profile's own lines stand in for the fault, before xtb runs in the same shell.
    void a_job_cut_short_is_never_complete_data()
    {
        QTest::addColumn<QString>("setup_lines");
        QTest::addColumn<QString>("missing");
        // Replaces the job script's function with one that does nothing (: is the shell's empty
        // command), so no exit status is recorded.
        const QString no_record = u"record_exit() { :; }"_s;
        // A function named xtb takes the place of the program, and command makes it call the real
        // one rather than itself. head passes on the first 40 lines, so the closing line is lost.
        const QString cut_output = u"xtb() { command xtb \"$@\" | head -n 40; }"_s;
        const QString record_words = u"没有退出记录（velquin-exit）"_s;
        const QString end_words = u"xtb 的输出缺少正常结束的一行“normal termination of xtb”"_s;
        QTest::newRow("no exit record") << no_record << record_words;
        QTest::newRow("output cut") << cut_output << end_words;
        // With both faults the message names both, the exit record first.
        QTest::newRow("both") << no_record + u'\n' + cut_output
                              << record_words + u"；"_s + end_words;
    }

    void a_job_cut_short_is_never_complete()
    {
        QFETCH(QString, setup_lines);
        QFETCH(QString, missing);
        ClusterProfile profile = ssh_profile();
        profile.setup_lines = setup_lines;
        const QStringList command = water(u"opt"_s);
        ClusterRun run(profile, command, command[1], m_followed);
        Watched watched(run);
        run.start();
        QVERIFY(watched.wait_end());

        const RunEnd end = watched.end();
        // Slurm's state is passed on as it is, while the kind of end is decided by what the job
        // left behind. COMPLETED alone does not make a run a success.
        QCOMPARE(end.scheduler_state, u"COMPLETED"_s);
        QCOMPARE(end.kind, RunEnd::Kind::Failed);
        QCOMPARE(end.failure, u"作业 %1 的结果不完整：%2。"_s.arg(run.job().job_id, missing));
        QVERIFY(followed().isEmpty());
    }

    void a_bad_partition_shows_slurms_message()
    {
        ClusterProfile profile = ssh_profile();
        profile.partition = u"nosuch"_s;
        const QStringList command = water(u"opt"_s);
        ClusterRun run(profile, command, command[1], m_followed);
        Watched watched(run);
        run.start();
        QVERIFY(watched.wait_end());

        const RunEnd end = watched.end();
        QCOMPARE(end.kind, RunEnd::Kind::Failed);
        // The text after the first line is sbatch's own error output, kept line by line.
        QCOMPARE(end.failure,
            u"sbatch 拒绝了作业：\n"
            u"sbatch: error: invalid partition specified: nosuch\n"
            u"sbatch: error: Batch job submission failed: Invalid partition name specified"_s);
        // The job was listed before sbatch was asked, so a refusal has to take it off the list
        // again.
        QVERIFY(followed().isEmpty());
    }

    void login_failures_data()
    {
        QTest::addColumn<QString>("login");
        // Holds the name of a fact rather than a number, because the ports are known only once the
        // test cluster is up; fact() looks the name up in the test.
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("ssh_says");
        QTest::newRow("unreachable")
            << u"velquintest@127.0.0.1"_s << u"CLOSED_PORT"_s
            << u"无法连接登录节点 velquintest@127.0.0.1：\n"_s << u"Connection refused"_s;
        QTest::newRow("key refused")
            << u"nobody@127.0.0.1"_s << u"SSH_PORT"_s
            << u"登录节点 nobody@127.0.0.1 拒绝了登录（密钥未被接受）：\n"_s
            << u"Permission denied (publickey)"_s;
    }

    void login_failures()
    {
        QFETCH(QString, login);
        QFETCH(QString, port);
        QFETCH(QString, failure);
        QFETCH(QString, ssh_says);
        ClusterProfile profile = ssh_profile();
        profile.login = login;
        profile.port = fact(port.toLatin1().constData()).toInt();
        const QStringList command = water(u"opt"_s);
        ClusterRun run(profile, command, command[1], m_followed);
        Watched watched(run);
        run.start();
        QVERIFY(watched.wait_end(30000));

        const RunEnd end = watched.end();
        // Nothing was submitted yet, so a node that cannot be reached means Failed here.
        // OutOfReach is for a job that may still be running.
        QCOMPARE(end.kind, RunEnd::Kind::Failed);
        QVERIFY2(end.failure.startsWith(failure) && end.failure.contains(ssh_says),
            qPrintable(end.failure));
        QVERIFY(followed().isEmpty());
    }

    void job_folder_removed_while_the_job_runs()
    {
        const ClusterProfile profile = ssh_profile();
        const QStringList command = water(u"md"_s, u"water.xyz"_s, u"100000"_s);
        ClusterRun run(profile, command, command[1], m_followed);
        Watched watched(run);
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(running(watched), 30000);
        // The job folder is given relative to the login user's home, so the home is put in front
        // to reach it through the local file system.
        const QString job_folder = fact("LOGIN_HOME") + u'/' + run.job().job_folder;
        // xtb may add a file between the listing and the removal of the folder: try again.
        QTRY_VERIFY_WITH_TIMEOUT(QDir(job_folder).removeRecursively(), 10000);
        QVERIFY(watched.wait_end(30000));
        // Removing the folder does not end the job, which would otherwise keep its place on the
        // cluster.
        scancel(run.job().job_id);

        const RunEnd end = watched.end();
        QCOMPARE(end.kind, RunEnd::Kind::Failed);
        QCOMPARE(
            end.failure, u"作业文件夹不存在：%1:%2"_s.arg(profile.login, run.job().job_folder));
        // Still followed: the user decides what becomes of it.
        QCOMPARE(followed().size(), 1);
        m_followed.remove(run.job().job_folder);
    }

    // No space left here for the results: the system's reason, the folder's earlier files as they
    // were, and the job kept on the cluster and followed.
    void a_full_disk_at_the_fetch_replaces_nothing()
    {
        SmallDisk disk(u"256k"_s);
        // An empty path means that the small file system could not be set up, so the test is
        // skipped rather than failed.
        if (disk.path().isEmpty())
            QSKIP("a small file system needs root");
        const QStringList command = water(u"opt"_s, u"water.xyz"_s, {}, disk.path());
        // Has the same name as a file the job will produce, so a fetch that wrote straight over
        // the old file would be found out.
        write_file(disk.path() + u"/xtbopt.xyz"_s, "an earlier run's structure\n");
        // Room for a few of the job's files, not for all of them.
        QFile filler(disk.path() + u"/filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // Takes all free space but 8192 bytes. On a disk of 256k the fetch can begin, and then
        // runs out of room part of the way.
        const QByteArray fill(QStorageInfo(disk.path()).bytesAvailable() - 8192, 'x');
        QCOMPARE(filler.write(fill), fill.size());
        QVERIFY(filler.flush());
        filler.close();

        ClusterRun run(ssh_profile(), command, command[1], m_followed);
        Watched watched(run);
        run.start();
        QVERIFY(watched.wait_end());

        const RunEnd end = watched.end();
        QCOMPARE(end.kind, RunEnd::Kind::Failed);
        // The message has to carry three things: where writing failed, the system's reason, and
        // where the results can still be found.
        QVERIFY2(end.failure.startsWith(u"取回结果失败：无法写入 "_s + disk.path())
                && end.failure.contains(u"No space left on device"_s)
                && end.failure.contains(u"作业文件夹保留在"_s),
            qPrintable(end.failure));
        QCOMPARE(read_all(disk.path() + u"/xtbopt.xyz"_s), "an earlier run's structure\n");
        // Hidden entries are counted too, so a half-written or temporary file left by the fetch
        // would raise the number.
        QCOMPARE(QDir(disk.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .size(),
            3); // the input, the earlier structure and the filler
        QCOMPARE(followed().size(), 1);
        m_followed.remove(run.job().job_folder);
        // The job itself has ended, so there is nothing to cancel; only its kept folder is left to
        // remove.
        QDir(fact("LOGIN_HOME") + u'/' + run.job().job_folder).removeRecursively();
    }

    // The run goes while sbatch waits on a busy controller: the job was followed before sbatch
    // was asked, and the next start finds its id by its name and folder; a job whose folder was
    // never made is reported as not submitted and no longer followed.
    void a_submission_cut_short_is_looked_up_at_the_next_start()
    {
        const ClusterProfile profile = ssh_profile();
        const QStringList command = water(u"opt"_s);
        FollowedJob never_submitted;
        never_submitted.profile = profile;
        never_submitted.job_folder = remote_folder_path(profile) + u"/velquin-gone"_s;
        never_submitted.input_folder = input_folder(command);
        never_submitted.uploaded = {u"water.xyz"_s};
        // Added before the real run, so it is the first of the two jobs in the list and the real
        // one is jobs[1] below.
        m_followed.add(never_submitted);
        {
            // Declared before the run, so it is destroyed after it: the controller is still frozen
            // when the run goes, and the answer with the job id cannot reach it.
            FrozenController frozen;
            ClusterRun run(profile, command, command[1], m_followed);
            run.start();
            const QString script = remote_parent(profile) + u'/'
                + QFileInfo(run.job().job_folder).fileName() + u"/velquin-job.sh"_s;
            // The script's presence in the job folder shows that the upload has got that far,
            // which comes before the call of sbatch.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(script), 30000);
            // sbatch has sent its request by now, and waits for the controller's answer.
            QTest::qWait(1000);
        }
        QList<FollowedJob> jobs = followed();
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[1].job_id, QString());

        // Works on the copy in jobs but is also given m_followed, where it enters the id it finds
        // and drops the job that was never submitted.
        FollowedJobStates states(jobs, m_followed);
        QStringList said;
        connect(&states, &FollowedJobStates::answered, this,
            [&](const FollowedJob &job, const QString &state) {
                said << followed_job_title(job) + u"："_s + state;
            });
        QSignalSpy all(&states, &FollowedJobStates::all_answered);
        states.ask();
        QVERIFY(all.wait(30000));
        // The two answers may come in either order. Sorting puts the title that begins with 作业
        // before the one that begins with 没有, so each can be checked by its index.
        said.sort();
        jobs = followed();
        QCOMPARE(jobs.size(), 1);
        const QString id = jobs[0].job_id;
        QVERIFY(!id.isEmpty());
        QVERIFY2(said.size() == 2 && said[0].startsWith(u"作业 %1（"_s.arg(id))
                && said[0].contains(u"提交时没有收到作业号，已按作业名 velquin-water 找到；"_s)
                && said[1].startsWith(u"没有收到作业号的作业（"_s)
                && said[1].contains(u"：没有提交（作业文件夹 "_s),
            qPrintable(said.join(u'\n')));

        // The lookup only found the job and did not stop it, so it is cancelled, taken off the
        // list and its folder removed.
        scancel(id);
        m_followed.remove(jobs[0].job_folder);
        QDir(fact("LOGIN_HOME") + u'/' + jobs[0].job_folder).removeRecursively();
    }

    // A job's large results on their way back: the progress tells files and bytes, a stop ends
    // the fetch and leaves nothing here but keeps the job and its folder, and the next fetch
    // brings every byte into the stopped job's subfolder.
    void a_fetch_stopped_midway_keeps_the_job_data()
    {
        QTest::addColumn<bool>("through_ssh");
        QTest::newRow("through ssh") << true;
        QTest::newRow("this machine as login node") << false;
    }
    void a_fetch_stopped_midway_keeps_the_job()
    {
        QFETCH(bool, through_ssh);
        // 64 << 20 is 67108864 bytes, enough for progress to be reported while the file is still
        // on its way.
        constexpr qint64 trajectory_bytes = 64 << 20;
        FollowedJob job;
        job.profile = through_ssh ? ssh_profile() : local_profile();
        job.job_id = u"999999999"_s; // one that Slurm no longer knows
        job.job_folder = remote_folder_path(job.profile) + u'/'
            + job_folder_name(QDateTime::currentDateTime(), 7);
        job.input_folder = input_folder(water(u"md"_s));
        job.uploaded = {u"water.xyz"_s};
        // For a local login the job folder is already a path on this machine; through ssh it is
        // relative to the login user's home.
        const QString remote
            = job.profile.local_login ? job.job_folder : fact("LOGIN_HOME") + u'/' + job.job_folder;
        QVERIFY(QDir().mkpath(remote));
        QVERIFY(write_file(remote + u"/water.xyz"_s, "3\n\n"));
        QVERIFY(write_file(remote + u"/xtbopt.log"_s, "a frame\n"));
        QFile trajectory(remote + u"/xtb.trj"_s);
        // resize() sets the length without writing any content, so the large file is made quickly
        // and reads as zero bytes.
        QVERIFY(trajectory.open(QIODevice::WriteOnly) && trajectory.resize(trajectory_bytes));
        trajectory.close();
        // The files were made by the account that runs the tests, but the ssh session works as the
        // login user, who must be able to remove them after the fetch.
        if (through_ssh)
            QCOMPARE(QProcess::execute(u"chown"_s,
                         {u"-R"_s, fact("LOGIN_USER"), fact("LOGIN_HOME") + u"/velquin jobs"_s}),
                0);
        m_followed.add(job);

        QList<FetchProgress> seen;
        {
            // Built from a followed job instead of a command, the run submits nothing and takes up
            // the job where it stands.
            ClusterRun run(job, m_followed);
            Watched watched(run);
            connect(&run, &ClusterRun::fetch_progress, &run, [&](const FetchProgress &now) {
                seen << now;
                // Stops only between the first byte and the last; at either end of the transfer
                // there would be no half-finished fetch to test.
                if (now.bytes_done > 0 && now.bytes_done < now.bytes)
                    run.stop();
            });
            run.start();
            QVERIFY(watched.wait_end());
            // A stop during the fetch ends as Failed, unlike the stop of a running job, because
            // the results did not arrive.
            QCOMPARE(watched.end().kind, RunEnd::Kind::Failed);
            QVERIFY2(watched.notices.contains(u"已停止取回结果；作业 999999999 的文件夹保留在 "_s),
                qPrintable(watched.notices));
        }
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last().files, 2);
        // The total is known before the transfer ends: 67108864 bytes of trajectory plus the 8 of
        // "a frame\n". water.xyz was uploaded from here, so it is counted neither in the files nor
        // in the bytes.
        QCOMPARE(seen.last().bytes, trajectory_bytes + 8);
        QCOMPARE(QDir(job.input_folder)
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"water.xyz"_s});
        QCOMPARE(QFileInfo(remote + u"/xtb.trj"_s).size(), trajectory_bytes);
        const QList<FollowedJob> kept = followed();
        QCOMPARE(kept.size(), 1);
        // The stop is stored with the job, which is how the next run knows to put the results into
        // the subfolder.
        QVERIFY(kept.first().stop_requested);

        ClusterRun again(kept.first(), m_followed);
        Watched watched(again);
        again.start();
        QVERIFY(watched.wait_end());
        const QString beside = job.input_folder + u'/' + QFileInfo(job.job_folder).fileName();
        QCOMPARE(QFileInfo(beside + u"/xtb.trj"_s).size(), trajectory_bytes);
        QCOMPARE(read_all(beside + u"/xtbopt.log"_s), "a frame\n");
        // The folder on the cluster goes only now, after a fetch that brought everything back.
        QVERIFY(!QFileInfo::exists(remote));
        QVERIFY(followed().isEmpty());
    }

    void an_abandoned_run_is_taken_up_again_from_the_followed_list()
    {
        // Long enough to be still running when the first run is dropped, and short enough to
        // finish while the second one follows it.
        const QStringList command = water(u"md"_s, u"water.xyz"_s, u"30"_s);
        QString job_id;
        {
            // Leaving the block destroys the run without a stop, as closing the program would. The
            // job has to go on and stay in the followed list.
            auto run = std::make_unique<ClusterRun>(ssh_profile(), command, command[1], m_followed);
            Watched watched(*run);
            run->start();
            QTRY_VERIFY_WITH_TIMEOUT(running(watched), 30000);
            job_id = run->job().job_id;
        }
        const QList<FollowedJob> jobs = followed();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().job_id, job_id);
        // The second run has no command to take the folder from, so the list must remember where
        // the results belong.
        QCOMPARE(jobs.first().input_folder, input_folder(command));

        ClusterRun again(jobs.first(), m_followed);
        Watched watched(again);
        again.start();
        QVERIFY(watched.wait_end());

        const RunEnd end = watched.end();
        QCOMPARE(end.exit_code, 0);
        QCOMPARE(end.scheduler_state, u"COMPLETED"_s);
        QVERIFY(watched.notices.startsWith(u"继续跟踪作业 "_s + job_id));
        // The output from its first line, though another object followed its start.
        QVERIFY(watched.lines.contains(u"x T B"_s));
        // Nobody asked for a stop, so the results go into the input's folder itself and not into a
        // subfolder.
        QVERIFY(QFile::exists(input_folder(command) + u"/xtb.trj"_s));
        QVERIFY(followed().isEmpty());
    }
};

VELQUIN_TEST(TestClusterRun)
#include "test_cluster_run.moc"
