/*
 * Feeds the answers of Slurm's commands, recorded or written out by hand, to the parsers and
 * compares what they make of them, so no cluster is needed to run it. Each slot ending in _data
 * fills a table, and the slot without that ending runs once per row. Where a parser returns an
 * optional, most checks turn a missing value into an empty string or -1, which the rows then
 * expect. The last pair goes one step further and checks the text shown to the user for a job's
 * state.
 */
#include "cluster/followed_job_states.h"
#include "cluster/slurm_answers.h"
#include "support/files.h"
#include "support/registered_test.h"

using namespace Qt::StringLiterals;

namespace {
// Recorded from Slurm 22.05 by tests/cluster/record_slurm_answers.sh.
QByteArray recorded(const char *name)
{
    // VELQUIN_FIXTURES has to be a string literal, since it is joined to the folder name at
    // compile time.
    return read_all(QStringLiteral(VELQUIN_FIXTURES "/slurm/") + QString::fromLatin1(name));
}
} // namespace

class TestSlurmAnswers : public QObject
{
    Q_OBJECT

private slots:
    void sbatch_job_id_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("id");
        QTest::newRow("recorded") << recorded("sbatch_accepted.txt") << u"1"_s;
        // The id ends at the semicolon: 4242;velquin gives 4242, without the cluster's name.
        QTest::newRow("with a cluster name") << QByteArray("4242;velquin\n") << u"4242"_s;
        // A login script may print before sbatch does, so the first line can't simply be taken as
        // the id: here the answer is 17 from the second line.
        QTest::newRow("after a site's note") << QByteArray("note: be nice\n17\n") << u"17"_s;
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("error text") << recorded("sbatch_bad_partition.txt") << QString();
    }

    void sbatch_job_id()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, id);
        // A missing id is compared as an empty string, which is why the rows without one expect
        // QString().
        QCOMPARE(parse_sbatch_job_id(answer).value_or(QString()), id);
    }

    // Job names repeat (one per input file name): only the job's working folder tells it apart.
    void job_in_folder_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("id");
        // Each line is a job id, a bar and the working folder. The first folder holds a blank, so
        // a line can't be split at blanks.
        const QByteArray two = "12|/home/u/velquin/velquin-a b\n13|/home/u/velquin/velquin-c\n";
        QTest::newRow("the second of two") << two << u"13"_s;
        // A job of the same name in another folder must give no id rather than the nearest match.
        QTest::newRow("another folder only")
            << QByteArray("12|/home/u/velquin/velquin-a b\n") << QString();
        QTest::newRow("none of that name") << QByteArray() << QString();
    }

    void job_in_folder()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, id);
        QCOMPARE(
            parse_job_in_folder(answer, u"/home/u/velquin/velquin-c"_s).value_or(QString()), id);
    }

    void squeue_state_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QueueAnswer::Kind>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("reason");
        // Not a part of the parsed answer: the check asks is_final_job_state about the state that
        // was read.
        QTest::addColumn<bool>("final");
        const auto listed = QueueAnswer::Kind::Listed;
        QTest::newRow("pending") << recorded("squeue_pending.txt") << listed << u"PENDING"_s
                                 << u"Resources"_s << false;
        QTest::newRow("running") << recorded("squeue_running.txt") << listed << u"RUNNING"_s
                                 << QString() << false;
        QTest::newRow("completed")
            << recorded("squeue_completed.txt") << listed << u"COMPLETED"_s << QString() << true;
        QTest::newRow("failed") << recorded("squeue_failed.txt") << listed << u"FAILED"_s
                                << u"NonZeroExitCode"_s << true;
        QTest::newRow("cancelled")
            << recorded("squeue_cancelled.txt") << listed << u"CANCELLED"_s << QString() << true;
        QTest::newRow("timeout") << recorded("squeue_timeout.txt") << listed << u"TIMEOUT"_s
                                 << u"TimeLimit"_s << true;
        // A job that Slurm no longer knows is Unknown, not Error, and has no state. The empty
        // state doesn't count as final, so a caller has to look at the kind to tell that such a
        // job is gone.
        QTest::newRow("forgotten job")
            << recorded("squeue_unknown.txt") << QueueAnswer::Kind::Unknown << QString()
            << QString() << false;
        QTest::newRow("nothing printed")
            << QByteArray() << QueueAnswer::Kind::Unknown << QString() << QString() << false;
        // Failing to reach the controller says nothing about the job, so it must stay distinct
        // from Unknown; otherwise a passing outage would look like a forgotten job.
        QTest::newRow("controller down")
            << QByteArray("slurm_load_jobs error: Unable to contact slurm controller (connect "
                          "failure)\n")
            << QueueAnswer::Kind::Error << QString() << QString() << false;
    }

    void squeue_state()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QueueAnswer::Kind, kind);
        QFETCH(QString, state);
        QFETCH(QString, reason);
        QFETCH(bool, final);
        const QueueAnswer parsed = parse_squeue_state(answer);
        QCOMPARE(parsed.kind, kind);
        QCOMPARE(parsed.state, state);
        QCOMPARE(parsed.reason, reason);
        QCOMPARE(is_final_job_state(parsed.state), final);
    }

    void scontrol_job_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("exit_code");
        QTest::newRow("pending") << recorded("scontrol_pending.txt") << true << u"PENDING"_s
                                 << u"Resources"_s << 0;
        QTest::newRow("running") << recorded("scontrol_running.txt") << true << u"RUNNING"_s
                                 << QString() << 0;
        QTest::newRow("completed")
            << recorded("scontrol_completed.txt") << true << u"COMPLETED"_s << QString() << 0;
        QTest::newRow("failed with 3")
            << recorded("scontrol_failed.txt") << true << u"FAILED"_s << u"NonZeroExitCode"_s << 3;
        // An end by signal is given as the negative signal number: SIGTERM is 15, so -15. An
        // ordinary exit keeps its positive code, as the 3 in the row above.
        QTest::newRow("cancelled by SIGTERM")
            << recorded("scontrol_cancelled.txt") << true << u"CANCELLED"_s << QString() << -15;
        QTest::newRow("time limit")
            << recorded("scontrol_timeout.txt") << true << u"TIMEOUT"_s << u"TimeLimit"_s << -15;
        // The state, reason and exit code here are only fillers, as the check returns before
        // comparing them when no record is expected.
        QTest::newRow("forgotten job")
            << recorded("scontrol_unknown.txt") << false << QString() << QString() << 0;
    }

    void scontrol_job()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, known);
        QFETCH(QString, state);
        QFETCH(QString, reason);
        QFETCH(int, exit_code);
        const std::optional<JobRecord> record = parse_scontrol_job(answer);
        QCOMPARE(record.has_value(), known);
        if (!known)
            return;
        QCOMPARE(record->state, state);
        QCOMPARE(record->reason, reason);
        // Compared as optionals, so a record without an exit code fails even where 0 is expected,
        // as for the pending and running jobs.
        QCOMPARE(record->exit_code, std::optional<int>(exit_code));
    }

    void exit_record_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("zero") << QByteArray("0\n") << 0;
        // A shell reports a command ended by a signal as 128 plus its number, so SIGTERM gives 128
        // + 15 = 143. The value is passed on as it stands, not turned into -15 as in the scontrol
        // rows.
        QTest::newRow("terminated") << QByteArray("143\n") << 143;
        QTest::newRow("missing") << QByteArray() << -1;
        QTest::newRow("garbage") << QByteArray("x\n") << -1;
    }

    void exit_record()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, code);
        // -1 stands for no code, keeping a missing or unreadable record apart from a real exit
        // code of 0.
        QCOMPARE(parse_exit_record(text).value_or(-1), code);
    }

    // One look at a whole job array: each task with its state, and its reason when it waits.
    void array_tasks_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QueueAnswer::Kind>("kind");
        // The expected tasks as one text, in the form the check builds: index, state and, where
        // there is one, reason, joined by commas.
        QTest::addColumn<QString>("tasks");
        const auto listed = QueueAnswer::Kind::Listed;
        QTest::newRow("two running, four held by the task limit")
            << recorded("squeue_array_running.txt") << listed
            << u"0 RUNNING, 1 RUNNING, 2 PENDING JobArrayTaskLimit, 3 PENDING JobArrayTaskLimit, "
               "4 PENDING JobArrayTaskLimit, 5 PENDING JobArrayTaskLimit"_s;
        QTest::newRow("cancelled as a whole")
            << recorded("squeue_array_cancelled.txt") << listed
            << u"0 CANCELLED, 1 CANCELLED, 2 CANCELLED JobArrayTaskLimit, 3 CANCELLED "
               "JobArrayTaskLimit, 4 CANCELLED JobArrayTaskLimit, 5 CANCELLED JobArrayTaskLimit"_s;
        // Tasks of one array end independently, so a failed task must not colour the state of its
        // neighbours.
        QTest::newRow("ended each its own way") << recorded("squeue_array_ended.txt") << listed
                                                << u"0 COMPLETED, 1 FAILED NonZeroExitCode, "
                                                   "2 COMPLETED"_s;
        QTest::newRow("forgotten array")
            << recorded("squeue_unknown.txt") << QueueAnswer::Kind::Unknown << QString();
        QTest::newRow("controller down")
            << QByteArray("slurm_load_jobs error: Unable to contact slurm controller (connect "
                          "failure)\n")
            << QueueAnswer::Kind::Error << QString();
        // squeue without -r folds the waiting tasks into one line, which names no single task.
        QTest::newRow("folded pending tasks")
            << QByteArray("2-5%2|PENDING|JobArrayTaskLimit\n1|RUNNING|None\n")
            << QueueAnswer::Kind::Error << QString();
    }

    void array_tasks()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QueueAnswer::Kind, kind);
        const ArrayQueueAnswer parsed = parse_array_tasks(answer);
        // One line that names no single task spoils the whole answer: in the folded row the line
        // for task 1 is readable by itself, yet the kind is Error and no task is kept.
        QCOMPARE(parsed.kind, kind);
        QStringList tasks;
        // The key is the task's index. The expected texts run from the lowest index up, so the
        // tasks must be iterated in that order.
        for (auto task = parsed.tasks.cbegin(); task != parsed.tasks.cend(); ++task) {
            QCOMPARE(task->kind, QueueAnswer::Kind::Listed);
            // Without a reason the text would end in a blank, "0 RUNNING "; trimming makes it "0
            // RUNNING".
            tasks << (QString::number(task.key()) + u' ' + task->state + u' ' + task->reason)
                         .trimmed();
        }
        QTEST(tasks.join(u", "_s), "tasks");
    }

    void max_array_size_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("size");
        QTest::newRow("the test cluster's") << recorded("scontrol_show_config.txt") << 8;
        // Zero is a real answer, meaning that the cluster takes no arrays, and must not be mixed
        // up with a missing line, which gives -1.
        QTest::newRow("arrays turned off") << QByteArray("MaxArraySize            = 0\n") << 0;
        QTest::newRow("no such line") << recorded("scontrol_unknown.txt") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }

    void max_array_size()
    {
        QFETCH(QByteArray, answer);
        QTEST(parse_max_array_size(answer).value_or(-1), "size");
    }

    // The list of earlier sessions' jobs at start-up.
    void followed_job_state_data()
    {
        // Empty when the look at the queue succeeded; otherwise the message to show in place of a
        // state.
        QTest::addColumn<QString>("look_error");
        QTest::addColumn<QByteArray>("squeue");
        QTest::addColumn<QString>("text");
        QTest::newRow("pending") << QString() << recorded("squeue_pending.txt")
                                 << u"排队中（Resources）"_s;
        QTest::newRow("running") << QString() << recorded("squeue_running.txt") << u"运行中"_s;
        QTest::newRow("completed") << QString() << recorded("squeue_completed.txt")
                                   << u"已结束：COMPLETED，结果尚未取回"_s;
        // The state's own name stays in the text and the reason follows in words; the completed
        // job above has no reason and so no brackets.
        QTest::newRow("time limit") << QString() << recorded("squeue_timeout.txt")
                                    << u"已结束：TIMEOUT（超出时间限制），结果尚未取回"_s;
        // A forgotten job is reported as ended, although its answer carries no state, and its
        // results still count as not fetched.
        QTest::newRow("forgotten job") << QString() << recorded("squeue_unknown.txt")
                                       << u"已结束（Slurm 已不再记录这个作业），结果尚未取回"_s;
        // The message spans two lines, and trimming drops the line break that ends the recorded
        // ssh output.
        const QString unreachable = u"无法连接登录节点 me@h：\n"_s
            + QString::fromUtf8(recorded("ssh_connection_refused.txt")).trimmed();
        // The squeue answer is empty here, which parse_squeue_state alone takes as Unknown. The
        // look error has to come first, or an unreachable node would make a job that may still be
        // running read as ended.
        QTest::newRow("login node unreachable")
            << unreachable << QByteArray() << u"无法查询："_s + unreachable;
    }

    void followed_job_state()
    {
        QFETCH(QString, look_error);
        QFETCH(QByteArray, squeue);
        QTEST(followed_job_state_text(look_error, squeue), "text");
    }
};

VELQUIN_TEST(TestSlurmAnswers)
#include "test_slurm_answers.moc"
