#include "calc/run_verdict.h"
#include "cluster/cluster_array_run.h"
#include "cluster/cluster_run_fixture.h"
#include "support/registered_test.h"

#include <memory>

namespace {

// Everything one array run told, molecule by molecule.
struct ArrayWatch
{
    explicit ArrayWatch(ClusterArrayRun &run)
        : ended(&run, &ClusterArrayRun::ended)
    {
        QObject::connect(
            &run, &ClusterArrayRun::notice, &run, [this](const QString &t) { notices += t; });
        QObject::connect(&run, &ClusterArrayRun::molecule_running, &run,
            [this](int index) { running << index; });
        QObject::connect(&run, &ClusterArrayRun::molecule_ended, &run,
            [this](int index, const RunEnd &end, const QString &output) {
                order << index;
                ends.insert(index, end);
                outputs.insert(index, output);
            });
    }
    bool wait_end(int timeout_ms = run_timeout_ms)
    {
        return !ended.isEmpty() || ended.wait(timeout_ms);
    }
    QString failure() const { return ended.first().first().toString(); }

    QString notices;
    QList<int> running;
    QList<int> order; // molecule_ended's indices as they came
    QMap<int, RunEnd> ends;
    QMap<int, QString> outputs;
    QSignalSpy ended;
};

QStringList slurm_lines(const QStringList &arguments)
{
    QProcess squeue;
    squeue.start(u"squeue"_s, arguments);
    squeue.waitForFinished();
    return QString::fromUtf8(squeue.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The array's tasks that Slurm has not ended yet.
QStringList live_tasks(const QString &array_id)
{
    return slurm_lines(
        {u"-r"_s, u"-h"_s, u"-t"_s, u"PD,CF,R,CG"_s, u"-j"_s, array_id, u"-o"_s, u"%K|%T"_s});
}

int atoms_in(const QString &xyz_file)
{
    return read_all(xyz_file).split('\n').value(0).trimmed().toInt();
}

QString verdict_of(const RunEnd &end)
{
    switch (run_verdict(end, XtbResult()).outcome) {
    case RunVerdict::Outcome::Completed:
        return u"completed"_s;
    case RunVerdict::Outcome::Stopped:
        return u"stopped"_s;
    default:
        return u"other: "_s + end.failure;
    }
}

} // namespace

// Batches of molecules as one job array on the real Slurm and sshd that cluster_up.sh brought
// up, whose MaxArraySize of 8 makes a dozen molecules share tasks.
class TestClusterArray : public ClusterRunFixture
{
    Q_OBJECT

    // A fresh folder holding a copy of the fixture `source` under `name`, with xtb's command for
    // `task` on it (and md.inp for a dynamics of `md_time` ps).
    ArrayMolecule molecule(const QString &source, const QString &name, const QString &task,
        const QString &md_time = {})
    {
        const QString folder = m_work.filePath(u"batch %1 分子"_s.arg(++m_inputs));
        QDir().mkpath(folder);
        QFile::copy(fixtures + u'/' + source, folder + u'/' + name);
        if (!md_time.isEmpty())
            write_md_input(folder, md_text(md_time));
        const QStringList command = water(task, name, {}, folder);
        QStringList uploaded{name};
        if (!md_time.isEmpty())
            uploaded << u"md.inp"_s;
        return {folder, uploaded, command};
    }

    // An XYZ file that xtb gives up on: its first line promises two atoms, it holds one.
    ArrayMolecule broken_molecule()
    {
        ArrayMolecule broken = molecule(u"water.xyz"_s, u"broken.xyz"_s, u"opt"_s);
        QFile file(broken.local_folder + u"/broken.xyz"_s);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("2\nbroken\nH 0 0 0\n");
        return broken;
    }

    QList<ArrayMolecule> dozen_with_a_broken_one(int broken_index)
    {
        const QStringList sources{u"water.xyz"_s, u"dichloromethane_obabel.xyz"_s,
            u"dimethyl_ether_obabel.xyz"_s, u"ethanol_obabel.xyz"_s};
        QList<ArrayMolecule> molecules;
        for (int i = 0; i < 12; ++i) {
            const QString source = sources[i % sources.size()];
            molecules << (i == broken_index
                    ? broken_molecule()
                    : molecule(source, u"m%1-%2"_s.arg(i).arg(source), u"opt"_s));
        }
        return molecules;
    }

    void check_optimised(const ArrayMolecule &molecule, const RunEnd &end, const QString &output)
    {
        QCOMPARE(end.kind, RunEnd::Kind::Exited);
        QCOMPARE(end.exit_code, 0);
        QCOMPARE(end.scheduler_state, u"COMPLETED"_s);
        QVERIFY(!end.stop_requested);
        // Its own output and its own files, back in its own folder.
        QVERIFY(output.contains(u"coordinate file            : "_s + molecule.uploaded[0]));
        QVERIFY(output.contains(u"normal termination of xtb"_s));
        const QString folder = molecule.local_folder;
        QCOMPARE(
            atoms_in(folder + u"/xtbopt.xyz"_s), atoms_in(folder + u'/' + molecule.uploaded[0]));
        QCOMPARE(files_named(folder, u"velquin-*"_s), QStringList());
    }

private slots:
    void initTestCase() { enter_cluster(); }

    void a_dozen_molecules_share_the_tasks_that_MaxArraySize_allows()
    {
        ClusterProfile profile = ssh_profile();
        profile.array_task_limit = 2;
        const int broken = 4;
        const QList<ArrayMolecule> molecules = dozen_with_a_broken_one(broken);
        ClusterArrayRun run(profile, molecules);
        ArrayWatch watch(run);
        // What Slurm still runs when the first molecule comes back.
        std::optional<QStringList> live_at_first_end;
        connect(&run, &ClusterArrayRun::molecule_ended, this, [&] {
            if (!live_at_first_end)
                live_at_first_end = live_tasks(run.array_id());
        });
        run.start();
        QVERIFY(watch.wait_end(200000));

        QCOMPARE(watch.failure(), QString());
        QVERIFY2(watch.notices.contains(u"12 个分子，6 个任务，每个任务至多 2 个分子"_s),
            qPrintable(watch.notices));
        QCOMPARE(
            slurm_lines({u"-r"_s, u"-h"_s, u"-t"_s, u"all"_s, u"-j"_s, run.array_id()}).size(), 6);
        // Each task's molecules came back as the task ended, not all at the end.
        QVERIFY(live_at_first_end && !live_at_first_end->isEmpty());
        QCOMPARE(watch.order.size(), 12);
        QCOMPARE(QSet<int>(watch.order.cbegin(), watch.order.cend()).size(), 12);
        for (const int index : std::as_const(watch.running))
            QVERIFY(watch.order.contains(index));
        for (int i = 0; i < molecules.size(); ++i) {
            if (i == broken)
                continue;
            check_optimised(molecules[i], watch.ends[i], watch.outputs[i]);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(u"molecule %1: %2"_s.arg(i).arg(watch.outputs[i].right(600))));
        }
        // The broken molecule failed alone; the one after it in its task (5) still ran.
        const RunEnd failed = watch.ends[broken];
        QVERIFY(failed.kind == RunEnd::Kind::Failed || failed.exit_code != 0);
        QVERIFY(watch.outputs[broken].contains(u"abnormal termination of xtb"_s));
        QVERIFY(!QFile::exists(molecules[broken].local_folder + u"/xtbopt.xyz"_s));
        // The job folder is gone from the cluster.
        QCOMPARE(QDir(remote_parent(profile)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList());
    }

    void a_stop_cancels_the_whole_array()
    {
        const ClusterProfile profile = ssh_profile();
        QList<ArrayMolecule> molecules;
        molecules << molecule(u"water.xyz"_s, u"water.xyz"_s, u"opt"_s)
                  << molecule(u"water.xyz"_s, u"water.xyz"_s, u"opt"_s);
        for (int i = 0; i < 4; ++i)
            molecules << molecule(u"water.xyz"_s, u"water.xyz"_s, u"md"_s, u"100000"_s);
        ClusterArrayRun run(profile, molecules);
        ArrayWatch watch(run);
        run.start();
        // The optimisations end; a dynamics has written some of its trajectory; the node's two
        // CPUs leave the last one waiting.
        QTRY_VERIFY_WITH_TIMEOUT(watch.order.size() == 2 && !run.job_folder().isEmpty()
                && QFileInfo(remote_parent(profile) + u'/' + QFileInfo(run.job_folder()).fileName()
                       + u"/002/xtb.trj"_s)
                        .size()
                    > 0,
            60000);
        QVERIFY(watch.ended.isEmpty());
        run.stop();
        QVERIFY(watch.wait_end());

        QCOMPARE(watch.failure(), QString());
        QVERIFY(watch.notices.contains(u"已取消作业数组 %1（scancel）\n"_s.arg(run.array_id())));
        QCOMPARE(live_tasks(run.array_id()), QStringList());
        for (int i : {0, 1})
            check_optimised(molecules[i], watch.ends[i], watch.outputs[i]);
        const QString job_folder_name = QFileInfo(run.job_folder()).fileName();
        for (int i = 2; i < 6; ++i) {
            const RunEnd end = watch.ends[i];
            QCOMPARE(verdict_of(end), u"stopped"_s);
            QVERIFY(end.stop_requested);
            QCOMPARE(end.scheduler_state, u"CANCELLED"_s);
            // The input's folder keeps only the input; what the task wrote is in the subfolder.
            const QString folder = molecules[i].local_folder;
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                QStringList({u"md.inp"_s, u"water.xyz"_s}));
            const QString beside = folder + u'/' + job_folder_name;
            if (!watch.outputs[i].isEmpty()) {
                // A dynamics that ran: the SIGTERM recorded, what it wrote fetched; the one
                // waited for had written some of its trajectory (another may have started only
                // just before the stop, before its first frame).
                QCOMPARE(end.exit_code, 143);
                if (i == 2)
                    QVERIFY(read_all(beside + u"/xtb.trj"_s).size() > 0);
            } else {
                // Its turn never came: nothing ran, nothing came back.
                QVERIFY(!QFileInfo::exists(beside));
            }
        }
        QVERIFY(!watch.outputs[2].isEmpty());
        QCOMPARE(watch.outputs[5], QString());
        QCOMPARE(QDir(remote_parent(profile)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList());
    }

    // The program closed while the array runs: the next one takes it up by its id and folder,
    // with the molecules already back left alone.
    void an_array_taken_up_again()
    {
        ClusterProfile profile = ssh_profile();
        profile.array_task_limit = 1;
        QList<ArrayMolecule> molecules;
        for (int i = 0; i < 3; ++i)
            molecules << molecule(u"ethanol_obabel.xyz"_s, u"ethanol.xyz"_s, u"opt"_s);
        auto first = std::make_unique<ClusterArrayRun>(profile, molecules);
        std::optional<int> back;
        connect(first.get(), &ClusterArrayRun::molecule_ended, this,
            [&](int index) { back = back.value_or(index); });
        first->start();
        QTRY_VERIFY_WITH_TIMEOUT(back.has_value(), 60000);
        const ArrayJob job = first->job();
        first.reset();

        ClusterArrayRun again(profile, molecules, job, {*back});
        ArrayWatch watch(again);
        again.start();
        QVERIFY(watch.wait_end());

        QCOMPARE(watch.failure(), QString());
        QVERIFY(watch.notices.startsWith(u"继续跟踪作业数组 "_s + job.array_id));
        QCOMPARE(watch.order.size(), 2);
        QVERIFY(!watch.order.contains(*back));
        for (const int index : std::as_const(watch.order))
            check_optimised(molecules[index], watch.ends[index], watch.outputs[index]);
        QCOMPARE(QDir(remote_parent(profile)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList());
    }

    // This machine as the login node, with a dynamics that reads its own md.inp and a molecule
    // that xtb gives up on.
    void the_same_on_this_machine_as_login_node()
    {
        const ClusterProfile profile = local_profile();
        const QList<ArrayMolecule> molecules{broken_molecule(),
            molecule(u"water.xyz"_s, u"water.xyz"_s, u"md"_s, u"0.05"_s),
            molecule(u"dichloromethane_obabel.xyz"_s, u"dcm.xyz"_s, u"opt"_s)};
        ClusterArrayRun run(profile, molecules);
        ArrayWatch watch(run);
        run.start();
        QVERIFY(watch.wait_end());

        QCOMPARE(watch.failure(), QString());
        QVERIFY(watch.ends[0].kind == RunEnd::Kind::Failed || watch.ends[0].exit_code != 0);
        QCOMPARE(watch.ends[1].exit_code, 0);
        QVERIFY(QFileInfo(molecules[1].local_folder + u"/xtb.trj"_s).size() > 0);
        check_optimised(molecules[2], watch.ends[2], watch.outputs[2]);
        QCOMPARE(QDir(profile.remote_folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList());
    }

    // The login node stops answering after the submission: looked at again after growing
    // pauses, each said; followed on once it answers; when it never does, the array ends as
    // failed with its job folder kept.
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
        // Dynamics of some seconds, so that the outage begins while they run.
        const QList<ArrayMolecule> molecules{
            molecule(u"water.xyz"_s, u"water.xyz"_s, u"md"_s, u"20"_s),
            molecule(u"water.xyz"_s, u"water.xyz"_s, u"md"_s, u"20"_s)};
        ClusterArrayRun run(profile, molecules, LoginRetries({1s, 2s, 3s}));
        ArrayWatch watch(run);
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(!run.array_id().isEmpty() || !watch.ended.isEmpty(), 30000);
        LoginNodeDown down(profile);
        QTRY_VERIFY_WITH_TIMEOUT(
            watch.notices.contains(u"无法连接登录节点，1 秒后重试…\n"_s), 30000);
        if (comes_back)
            down.up();
        const bool ended = watch.wait_end();
        down.up();
        QVERIFY(ended);

        if (comes_back) {
            QCOMPARE(watch.failure(), QString());
            QVERIFY(watch.notices.contains(u"已重新连接登录节点\n"_s));
            for (int i = 0; i < molecules.size(); ++i) {
                QCOMPARE(watch.ends[i].exit_code, 0);
                QCOMPARE(watch.ends[i].scheduler_state, u"COMPLETED"_s);
                QVERIFY(QFileInfo(molecules[i].local_folder + u"/xtb.trj"_s).size() > 0);
            }
            return;
        }
        QVERIFY(watch.notices.contains(u"无法连接登录节点，3 秒后重试…\n"_s));
        QVERIFY2(watch.failure().contains(u"作业数组 %1 的作业文件夹保留在 "_s.arg(run.array_id())),
            qPrintable(watch.failure()));
        QVERIFY(watch.ends.isEmpty());
        // Kept for a later take-up; removed here so that the next test finds the cluster empty.
        const QString kept = remote_parent(profile) + u'/' + QFileInfo(run.job_folder()).fileName();
        QVERIFY(QFileInfo(kept).isDir());
        scancel(run.array_id());
        QVERIFY(QDir(kept).removeRecursively());
    }

    // Slurm refuses the array: it fails as a whole, with Slurm's words, and no molecule ends.
    void a_bad_partition_fails_the_whole_array()
    {
        ClusterProfile profile = ssh_profile();
        profile.partition = u"nosuch"_s;
        ClusterArrayRun run(profile, {molecule(u"water.xyz"_s, u"water.xyz"_s, u"opt"_s)});
        ArrayWatch watch(run);
        run.start();
        QVERIFY(watch.wait_end());

        QCOMPARE(watch.failure(),
            u"sbatch 拒绝了作业：\n"
            u"sbatch: error: invalid partition specified: nosuch\n"
            u"sbatch: error: Batch job submission failed: Invalid partition name specified"_s);
        QVERIFY(watch.ends.isEmpty());
        QCOMPARE(run.array_id(), QString());
        QDir(remote_parent(profile) + u'/' + QFileInfo(run.job_folder()).fileName())
            .removeRecursively();
    }

    // A stop before sbatch was asked submits nothing: every molecule ends as stopped.
    void a_stop_before_the_submission()
    {
        const ClusterProfile profile = ssh_profile();
        const QList<ArrayMolecule> molecules{molecule(u"water.xyz"_s, u"water.xyz"_s, u"opt"_s),
            molecule(u"water.xyz"_s, u"water.xyz"_s, u"opt"_s)};
        ClusterArrayRun run(profile, molecules);
        ArrayWatch watch(run);
        run.start();
        run.stop();
        QVERIFY(watch.wait_end());

        QCOMPARE(watch.failure(), QString());
        QCOMPARE(watch.order, (QList<int>{0, 1}));
        for (const RunEnd &end : std::as_const(watch.ends))
            QCOMPARE(verdict_of(end), u"stopped"_s);
        QCOMPARE(run.array_id(), QString());
        QVERIFY(!QFileInfo::exists(
            remote_parent(profile) + u'/' + QFileInfo(run.job_folder()).fileName()));
    }
};

VELQUIN_TEST(TestClusterArray)
#include "test_cluster_array.moc"
