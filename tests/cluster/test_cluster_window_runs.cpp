// The window running calculations on the real Slurm and sshd that cluster_up.sh brought up:
// the run location chosen, a run from the press of the button to the export, the user's actions
// during a job, and a job left by a closed window taken up again.
#include "cluster/slurm_answers.h"
#include "cluster/test_cluster.h"
#include "support/files.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/stored_jobs.h"
#include "support/window_fixture.h"
#include "window/run_location_box.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr int run_timeout_ms = 100000;

enum class Moment { Submitting, Running, Stopping };
enum class Action { StopPress, Close, RunPress };

QString slurm_state(const QString &job_id)
{
    QProcess squeue;
    squeue.start(u"squeue"_s, {u"-h"_s, u"-t"_s, u"all"_s, u"-j"_s, job_id, u"-o"_s, u"%T"_s});
    squeue.waitForFinished();
    return QString::fromUtf8(squeue.readAllStandardOutput()).trimmed();
}

// The job that sbatch took from a job folder below the login user's home, for a submission
// whose answer never came back; empty when sbatch never got as far as taking it.
QString job_in(const QString &home, const QString &job_folder)
{
    const QDir folder(QDir(home).filePath(job_folder));
    if (!folder.exists(u"velquin-job.sh"_s))
        return {};
    for (int tries = 0; tries < 50; ++tries) {
        QProcess squeue;
        squeue.start(u"squeue"_s,
            {u"-h"_s, u"-t"_s, u"all"_s, u"-n"_s, u"velquin-water"_s, u"-o"_s, u"%i|%Z"_s});
        squeue.waitForFinished();
        const std::optional<QString> id
            = parse_job_in_folder(squeue.readAllStandardOutput(), folder.canonicalPath());
        if (id)
            return *id;
        QTest::qWait(100);
    }
    return {};
}

// A window whose runs go to the test cluster, on a folder of water of its own.
struct ClusterWindow : WindowFixture
{
    ClusterWindow(const ClusterProfile &profile, const QString &input_folder,
        const QString &settings_path = {}, const QString &data_path = {},
        LoginRetries::Pauses login_pauses = LoginRetries::standard_pauses())
        : WindowFixture(settings_path, data_path, std::move(login_pauses))
        , input(input_folder + u"/water.xyz"_s)
    {
        if (!velquin->ready())
            qFatal("the window did not start: xtb or obabel missing from the search path");
        QDir().mkpath(input_folder);
        QFile::copy(fixtures + u"/water.xyz"_s, input);
        dialogs.file_answers << input;
        velquin->input().open_dialog();
        // Set up as a user does: a new profile, which becomes the run location.
        dialogs.profile_answers << profile;
        widget<QAction>("new_profile_action")->trigger();
    }

    QPushButton *button() { return widget<QPushButton>("run_button"); }
    RunState state() { return velquin->session().state(); }
    QString folder() const { return QFileInfo(input).path(); }
    QString job_id()
    {
        static const QRegularExpression submitted(u"已提交作业 (\\d+)"_s);
        return submitted.match(pane()).captured(1);
    }
    // Past the queue, with some of xtb's lines shown.
    bool running() { return pane().contains(u" 运行中\n"_s) && pane().contains(u"x T B"_s); }
    void md(const QString &picoseconds)
    {
        write_task(u"md"_s);
        widget<QPlainTextEdit>("md_text")->setPlainText(
            u"$md\ntime= %1\nstep= 1\ntemp= 300\nshake= 0\ndump= 50\n$end\n"_s.arg(picoseconds));
    }

    QList<FollowedJob> followed() const { return followed_jobs_in(history()); }
    // The runs the window recorded, newest first.
    QList<StoredRun> recorded() const
    {
        return HistoryStore(history()).list_runs({}, 0, 100).value;
    }

    QString input;
};

} // namespace

class TestClusterWindowRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_cluster = TestCluster::read(QStringLiteral(VELQUIN_CLUSTER_RUN));
        if (!m_cluster.unavailable.isEmpty())
            QSKIP(qPrintable(u"no test cluster: "_s + m_cluster.unavailable));
        m_cluster.enter();
    }

    void water_through_the_cluster_to_the_export()
    {
        ClusterWindow window(profile(), next_folder());
        QCOMPARE(window.widget<RunLocationBox>("run_location_box")->currentText(), u"test"_s);
        window.combo("export_combo")->setCurrentText(u"mol"_s);
        window.button()->click();
        QCOMPARE(window.button()->text(), u"停止计算"_s);
        QCOMPARE(window.status(), u"计算进行中..."_s);
        QCOMPARE(window.pane(),
            u"运行命令: xtb "_s + window.input
                + u" --gfn 2 --opt normal --chrg 0 --uhf 0\n提交到集群：test\n"_s);

        QTRY_VERIFY_WITH_TIMEOUT(window.state() == RunState::Idle, run_timeout_ms);
        const QString pane = window.pane();
        const QString id = window.job_id();
        QVERIFY2(!id.isEmpty(), qPrintable(pane));
        // Water takes less than a look's interval: Slurm may be seen only while it queues.
        QVERIFY(pane.contains(QRegularExpression(u"\n作业 %1 (排队中|运行中)"_s.arg(id))));
        QVERIFY(pane.contains(u"GEOMETRY OPTIMIZATION CONVERGED"_s));
        QVERIFY(pane.contains(u"已取回结果到 "_s + window.folder()));
        QVERIFY(pane.contains(u"\n计算完成！\n"_s));
        QVERIFY2(pane.endsWith(u"\n结构已导出为: xtbopt.mol\n"_s), qPrintable(pane));
        QCOMPARE(window.status(), u"计算完成"_s);
        QCOMPARE(window.button()->text(), u"运行计算"_s);
        QVERIFY(read_all(window.folder() + u"/xtbopt.mol"_s).contains("V2000"));
        QVERIFY(window.dialogs.boxes.isEmpty());
        QVERIFY(window.followed().isEmpty());
        // The history has the job: where it ran, its id, its verdict.
        const QList<StoredRun> runs = window.recorded();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].record.request.cluster_profile, u"test"_s);
        QCOMPARE(runs[0].record.request.job_id, id);
        QCOMPARE(runs[0].record.outcome, RunOutcome::Completed);
        QVERIFY(runs[0].record.figures.total_energy);
    }

    void a_bad_partition_shows_slurms_message()
    {
        ClusterProfile bad = profile();
        bad.partition = u"nosuch"_s;
        ClusterWindow window(bad, next_folder());
        const QByteArray input = read_all(window.input);
        window.button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.state() == RunState::Idle, run_timeout_ms);

        const QString refusal = u"sbatch 拒绝了作业：\n"
                                u"sbatch: error: invalid partition specified: nosuch\n"
                                u"sbatch: error: Batch job submission failed: Invalid partition "
                                u"name specified"_s;
        QVERIFY(window.pane().startsWith(u"运行命令: xtb "_s));
        QVERIFY2(
            window.pane().contains(u"计算失败：\n"_s + refusal + u'\n'), qPrintable(window.pane()));
        QCOMPARE(window.dialogs.boxes.size(), 1);
        QCOMPARE(window.dialogs.boxes[0].text, u"计算失败：\n"_s + refusal);
        QCOMPARE(window.status(), u"计算失败"_s);
        // Nothing lost: the input as it was, the profile kept, no job left to follow.
        QCOMPARE(read_all(window.input), input);
        QCOMPARE(QDir(window.folder()).entryList(QDir::Files), QStringList{u"water.xyz"_s});
        QCOMPARE(HistoryStore(window.history()).profiles().value, QList<ClusterProfile>{bad});
        QVERIFY(window.followed().isEmpty());
    }

    // The user's actions that act on a cluster job, at the moments where they differ from a
    // run here.
    void actions_during_a_job_data()
    {
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("pane"); // parts of the pane at the end, in order
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("job_state"); // of the long job, when everything has ended
        QTest::addColumn<bool>("still_followed");
        // A file of the stopped job that came back into the subfolder named after the job, and
        // not into the input's folder, where the next run may be.
        QTest::addColumn<QString>("fetched");

        const QString stopped = u"计算已停止"_s;
        using enum Moment;
        using enum Action;
        // Slurm cancels the job once it has an id; xtb may have begun by then, or not.
        QTest::newRow("submitting, stop")
            << Submitting
            << StopPress
            // Slurm may add why the job was still waiting ("已取消，Priority").
            << QStringList{u"已刹车！\n"_s, u"已提交作业 "_s, u"（scancel）\n"_s,
                   u"结束：CANCELLED（已取消"_s}
            << stopped << u"CANCELLED"_s << false << QString();
        QTest::newRow("running, stop")
            << Running << StopPress
            << QStringList{u"运行中\n"_s, u"x T B"_s, u"已刹车！\n"_s, u"（scancel）\n"_s,
                   u"结束：CANCELLED（已取消）\n"_s, u"的结果取回到子文件夹 "_s}
            << stopped << u"CANCELLED"_s << false << u"xtb.trj"_s;
        // The window goes while ssh is at work: nothing of it is called back. Whether Slurm took
        // the job is unknown: it stays followed without an id, for the next start to look up.
        QTest::newRow("submitting, close")
            << Submitting << Close << QStringList() << QString() << QString() << true << QString();
        // The job goes on without the window, and stays in the followed list.
        QTest::newRow("running, close")
            << Running << Close << QStringList() << QString() << u"RUNNING"_s << true << QString();
        // The next run starts at once; the stopped job is still cancelled and fetched.
        QTest::newRow("stopping, run")
            << Stopping << RunPress << QStringList{u"运行命令: "_s, u"\n计算完成！\n"_s}
            << u"计算完成"_s << u"CANCELLED"_s << false << u"xtb.trj"_s;
    }

    void actions_during_a_job()
    {
        QFETCH(Moment, moment);
        QFETCH(Action, action);
        QFETCH(QStringList, pane);
        QFETCH(QString, status);
        QFETCH(QString, job_state);
        QFETCH(bool, still_followed);
        QFETCH(QString, fetched);

        ClusterWindow window(profile(), next_folder());
        window.md(u"100000"_s);
        window.button()->click();
        if (moment != Moment::Submitting)
            QTRY_VERIFY2_WITH_TIMEOUT(window.running(), qPrintable(window.pane()), 30000);
        if (moment == Moment::Stopping) {
            window.button()->click();
            QCOMPARE(window.state(), RunState::Stopping);
        }
        const QString folder = window.folder();

        QString id;
        switch (action) {
        case Action::StopPress:
            window.press_stop();
            QCOMPARE(window.status(), u"计算已停止"_s);
            break;
        case Action::Close:
            id = window.job_id();
            window.velquin.reset();
            break;
        case Action::RunPress:
            id = window.job_id();
            window.combo("task_combo")->setCurrentText(u"sp"_s);
            window.button()->click();
            QCOMPARE(window.state(), RunState::Running);
            break;
        }

        if (window.velquin) {
            QTRY_VERIFY_WITH_TIMEOUT(window.state() == RunState::Idle, run_timeout_ms);
            QCOMPARE(window.button()->text(), u"运行计算"_s);
            QCOMPARE(window.status(), status);
            qsizetype at = 0;
            for (const QString &part : pane) {
                at = window.pane().indexOf(part, at);
                QVERIFY2(at >= 0, qPrintable(part + u" not in order in:\n"_s + window.pane()));
            }
            QVERIFY(window.dialogs.boxes.isEmpty());
            if (id.isEmpty())
                id = window.job_id();
        }
        // A stopped job ends in the background after a newer run: wait for its fetch.
        QTRY_COMPARE_WITH_TIMEOUT(!window.followed().isEmpty(), still_followed, 30000);
        if (!job_state.isEmpty())
            QCOMPARE(slurm_state(id), job_state);
        if (!fetched.isEmpty()) {
            const QStringList beside = QDir(folder).entryList({u"velquin-*"_s}, QDir::Dirs);
            QCOMPARE(beside.size(), 1);
            QVERIFY(QFileInfo(folder + u'/' + beside[0] + u'/' + fetched).size() > 0);
            QVERIFY(!QFile::exists(folder + u'/' + fetched));
        }
        if (still_followed) {
            const FollowedJob job = window.followed().constFirst();
            QCOMPARE(job.job_id, id);
            QProcess::execute(u"scancel"_s,
                {id.isEmpty() ? job_in(m_cluster.facts.value(u"LOGIN_HOME"_s), job.job_folder)
                              : id});
            HistoryStore(window.history()).remove_followed_job(job.job_folder);
        }
    }

    // The login node stops answering for good while the job runs: after the pauses the window's
    // run ends neither failed nor done, and the job stays followed, with the fetch button shown.
    void a_login_node_gone_for_good_leaves_the_job_followed()
    {
        using namespace std::chrono_literals;
        const ClusterProfile cluster = profile();
        ClusterWindow window(cluster, next_folder(), {}, {}, {1s, 1s});
        window.md(u"100000"_s);
        window.button()->click();
        QTRY_VERIFY2_WITH_TIMEOUT(window.running(), qPrintable(window.pane()), 30000);
        const QString id = window.job_id();
        LoginNodeDown down(cluster);
        for (QDeadlineTimer deadline(30000);
             window.state() != RunState::Idle && !deadline.hasExpired();)
            QTest::qWait(50);
        const bool ended = window.state() == RunState::Idle;
        down.up();
        QProcess::execute(u"scancel"_s, {id});
        QVERIFY(ended);

        QVERIFY2(window.pane().contains(u"无法连接登录节点，1 秒后重试…\n"_s)
                && window.pane().contains(u"\n作业仍在集群上运行，已保留在跟踪列表中\n"_s),
            qPrintable(window.pane()));
        QCOMPARE(window.status(), u"作业仍在集群上运行"_s);
        QVERIFY(window.dialogs.boxes.isEmpty());
        QVERIFY(window.widget<QPushButton>("fetch_button")->isVisibleTo(&window.root));
        QCOMPARE(window.recorded().constFirst().record.outcome, RunOutcome::OutOfReach);
        QCOMPARE(window.followed().size(), 1);
        HistoryStore(window.history())
            .remove_followed_job(window.followed().constFirst().job_folder);
    }

    // Stop, then close the window at once: the cancel may never leave this machine. The job stays
    // followed as stopped; the next start cancels it and says so (or finds it cancelled), and its
    // fetch is a stop's.
    void stop_then_close_at_once()
    {
        ClusterWindow window(profile(), next_folder());
        window.md(u"100000"_s);
        window.button()->click();
        QTRY_VERIFY2_WITH_TIMEOUT(window.running(), qPrintable(window.pane()), 30000);
        const QString id = window.job_id();
        window.press_stop();
        window.velquin.reset();

        WindowFixture again(window.settings_folder.path(), window.user_data_path);
        QTRY_VERIFY_WITH_TIMEOUT(again.pane().contains(u"取回集群作业结果"_s), 30000);
        // Either the cancel never left and the next start sends it, or it reached Slurm while
        // the window went.
        QVERIFY2(again.pane().contains(u"  作业 %1（"_s.arg(id))
                && (again.pane().contains(u"；已要求停止，现已取消（scancel）\n"_s)
                    || again.pane().contains(u"：已结束：CANCELLED（已取消）"_s)),
            qPrintable(again.pane()));
        QTRY_COMPARE_WITH_TIMEOUT(slurm_state(id), u"CANCELLED"_s, 30000);

        again.widget<QPushButton>("fetch_button")->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            again.velquin->session().state() == RunState::Idle, run_timeout_ms);
        QCOMPARE(again.status(), u"计算已停止"_s);
        QVERIFY(followed_jobs_in(again.history()).isEmpty());
        // A stopped job's files never land beside the input, where a newer run may be.
        QVERIFY(!QFile::exists(window.folder() + u"/xtb.trj"_s));
        QCOMPARE(QDir(window.folder()).entryList({u"velquin-*"_s}, QDir::Dirs).size(), 1);
    }

    void a_job_left_by_a_closed_window_is_fetched_when_it_opens_again()
    {
        QTemporaryDir settings;
        QTemporaryDir data;
        const QString folder = next_folder();
        QString id;
        {
            ClusterWindow window(profile(), folder, settings.path(), data.path());
            window.md(u"8"_s);
            window.button()->click();
            QTRY_VERIFY2_WITH_TIMEOUT(window.running(), qPrintable(window.pane()), 30000);
            id = window.job_id();
        }
        WindowFixture window(settings.path(), data.path());
        const QString title = u"  作业 %1（test，%2）："_s.arg(
            id, QDir::toNativeSeparators(folder + u"/water.xyz"_s));
        QTRY_VERIFY_WITH_TIMEOUT(window.pane().contains(u"取回集群作业结果"_s), 30000);
        QVERIFY2(window.pane().startsWith(u"仍在跟踪的集群作业（结果尚未取回）：\n"_s + title),
            qPrintable(window.pane()));
        auto *fetch = window.widget<QPushButton>("fetch_button");
        QVERIFY(fetch->isVisibleTo(&window.root));

        fetch->click();
        QVERIFY(!fetch->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(
            window.velquin->session().state() == RunState::Idle, run_timeout_ms);
        const QString pane = window.pane();
        QVERIFY2(pane.contains(u"继续跟踪作业 "_s + id), qPrintable(pane));
        // From the first line of its output, though another window saw its start.
        QVERIFY(pane.contains(u"x T B"_s));
        QVERIFY2(pane.contains(u"\n计算完成！\n"_s), qPrintable(pane.right(1500)));
        QCOMPARE(window.status(), u"计算完成"_s);
        QVERIFY(QFileInfo(folder + u"/xtb.trj"_s).size() > 0);
        QVERIFY(followed_jobs_in(window.history()).isEmpty());
        // The run that the closed window submitted is the one completed, not a second one.
        const QList<StoredRun> runs = HistoryStore(window.history()).list_runs({}, 0, 10).value;
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].record.request.job_id, id);
        QCOMPARE(runs[0].record.request.task, u"md"_s);
        QCOMPARE(runs[0].record.outcome, RunOutcome::Completed);
        QVERIFY(!fetch->isVisibleTo(&window.root));
        QVERIFY(window.dialogs.boxes.isEmpty());
    }

private:
    ClusterProfile profile() const
    {
        ClusterProfile profile;
        profile.name = u"test"_s;
        profile.login = m_cluster.facts.value(u"LOGIN_USER"_s) + u"@127.0.0.1"_s;
        profile.port = m_cluster.facts.value(u"SSH_PORT"_s).toInt();
        profile.remote_folder = u"velquin jobs/"_s + QFileInfo(m_work.path()).fileName();
        return profile;
    }

    QString next_folder() { return m_work.filePath(u"input %1 输入"_s.arg(++m_inputs)); }

    TestCluster m_cluster;
    QTemporaryDir m_work;
    int m_inputs = 0;
};

VELQUIN_TEST(TestClusterWindowRuns)
#include "test_cluster_window_runs.moc"
