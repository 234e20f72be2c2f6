/*
 * Checks how the end of an xtb run, local or under Slurm, together with the output it left, turns
 * into Chinese text for the user. A table gives each case an ending, a saved output and the
 * expected wording. The test slot runs once per row: it parses the output, derives a verdict from
 * ending and result, then derives the words from verdict and result. A second slot checks the
 * notes, which carry the same messages without the pane's prefixes.
 */
#include "calc/xtb_output_reader.h"
#include "calc/xtb_output_text.h"
#include "support/metatypes.h"
#include "support/registered_test.h"
#include "window/verdict_words.h"

#include <csignal>

using namespace Qt::StringLiterals;
using namespace xtb_output_text;

namespace {

// A cluster job's end as Slurm left it.
RunEnd job(int code, const QString &state, bool stop_requested = false)
{
    // The fourth field, the message text, stays empty here. Rows that need one build their RunEnd
    // by hand, with kind Failed or OutOfReach.
    return {RunEnd::Kind::Exited, code, stop_requested, {}, state};
}

// Warnings go in front of this text, so a completed run's pane text ends with it.
const QString done = u"\n计算完成！\n"_s;

} // namespace

class TestVerdictWords : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with tells_how_the_run_ended by the _data suffix. Each row must
    // stream its values in the order and with the exact types of the columns.
    void tells_how_the_run_ended_data()
    {
        QTest::addColumn<QString>("fixture"); // xtb's output; none when empty
        QTest::addColumn<RunEnd>("end");
        QTest::addColumn<QString>("pane");
        // Among completed runs only a missed convergence changes the status; other warnings show
        // up in the headline alone.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<bool>("exported"); // a completed run exports its structure

        QTest::newRow("finished") << u"sp_water.out"_s << exited(0) << done << u"计算完成"_s
                                  << u"计算完成"_s << true;
        QTest::newRow("gfn-ff's routine warning is no warning")
            << u"opt_ethanol_gfnff.out"_s << exited(0) << done << u"计算完成"_s << u"计算完成"_s
            << true;
        // xtb exits with 0 here, so only the parsed output reveals the missed convergence. The run
        // still counts as completed and exports its last structure.
        QTest::newRow("opt not converged")
            << u"opt_ethanol_cycles2.out"_s << exited(0)
            << u"WARNING: 几何优化未收敛：xtbopt.xyz 是最后一步的结构，不是优化好的结构。\n"_s
                + done
            << u"计算完成（未收敛）"_s << u"计算完成（未收敛）"_s << true;
        QTest::newRow("hess on an unoptimised structure")
            << u"hess_ethanol_unoptimised.out"_s << exited(0)
            << u"WARNING: 结构没有优化好就计算了频率（RMS 梯度 0.01952）：频率和热力学数据不可靠，"
               u"请先优化结构或改用 ohess。\n"_s
                + done
            << u"计算完成"_s << u"计算完成（有警告）"_s << true;
        // Imaginary frequencies get their own headline instead of the general one for warnings.
        QTest::newRow("imaginary frequency")
            << u"ohess_ammonia_planar.out"_s << exited(0)
            << u"WARNING: 有 1 个虚频（最低 -970.78 cm⁻¹）：结构不是极小点。\n"_s + done
            << u"计算完成"_s << u"计算完成（有虚频）"_s << true;
        // Each ignored argument yields its own prefixed line, in order, while the headline does
        // not count them.
        QTest::newRow("ignored arguments")
            << u"sp_water_unknown_option.out"_s << exited(0)
            << u"WARNING: xtb 忽略了一项输入：Unknown option '--foo' provided\n"
               u"WARNING: xtb 忽略了一项输入：Unknown option '--bar' provided\n"_s
                + done
            << u"计算完成"_s << u"计算完成（有警告）"_s << true;
        // 2% of 1000 K allows a deviation of 20 K; 795.3 K is off by 204.7 K, so the warning
        // appears.
        QTest::newRow("md off its temperature")
            << u"md_water_hot.out"_s << exited(0)
            << u"WARNING: MD 的平均温度 795.3 K 偏离设定的 1000 K 超过 2%：体系没有达到设定温度。\n"_s
                + done
            << u"计算完成"_s << u"计算完成（有警告）"_s << true;
        QTest::newRow("md unstable")
            << u"md_water_unstable.out"_s << exited(0)
            << u"WARNING: 分子动力学失稳，xtb 提前结束了模拟：轨迹和平均值不可信，可减小步长或打开 "
               u"SHAKE。\n"
               u"WARNING: xtb 运行中报错，结果可能不可信：Self consistent charge iterator did not "
               u"converge\n"_s
                + done
            << u"计算完成"_s << u"计算完成（有警告）"_s << true;
        // A requested stop does not override a run that exited with 0: it is reported as
        // completed, with no trace of the request.
        QTest::newRow("a stop that came too late") << u"sp_water.out"_s << exited(0, true) << done
                                                   << u"计算完成"_s << u"计算完成"_s << true;

        QTest::newRow("bad solvent")
            << u"sp_water_bad_solvent.out"_s << exited(1)
            << u"\nERROR: xtb 异常退出，退出码 1\n原因：solvent: 'foo' is not parametrized\n"_s
            << u"计算失败"_s << u"计算失败"_s << false;
        QTest::newRow("gfn0 without parameters")
            << u"sp_water_gfn0_without_xtbpath.out"_s << exited(1)
            << u"\nERROR: xtb 异常退出，退出码 1\n原因：Parameter file param_gfn0-xtb.txt not "
               u"found!\n"_s
            << u"计算失败"_s << u"计算失败"_s << false;
        // This output offers no reason, so the reason line is left out rather than printed empty.
        // The "stopped" row uses the same output and exit code and differs only in the stop
        // request.
        QTest::newRow("non-zero exit without a reason")
            << u"md_ethanol_stopped.out"_s << exited(1) << u"\nERROR: xtb 异常退出，退出码 1\n"_s
            << u"计算失败"_s << u"计算失败"_s << false;
        // A negative exit code means death by that signal. The number is built from the constant
        // so that the expected text follows the platform's value.
        QTest::newRow("crash: too little stack")
            << QString() << exited(-SIGSEGV)
            << u"\nERROR: xtb 异常退出，退出码 "_s + QString::number(-SIGSEGV)
                + u"\nxtb 被信号 SIGSEGV（段错误）终止：这通常是栈空间不够，"
                  u"分子越大越容易出现。\n"_s
            << u"计算失败"_s << u"计算失败"_s << false;
        QTest::newRow("crash: abort") << QString() << exited(-SIGABRT)
                                      << u"\nERROR: xtb 异常退出，退出码 "_s
                + QString::number(-SIGABRT) + u"\nxtb 被信号 SIGABRT（异常中止）终止。\n"_s
                                      << u"计算失败"_s << u"计算失败"_s << false;
        // A signal without a known name is printed as its number with the sign dropped: -64
        // becomes 64.
        QTest::newRow("crash: a signal without a name")
            << QString() << exited(-64)
            << u"\nERROR: xtb 异常退出，退出码 -64\nxtb 被信号 64 终止。\n"_s << u"计算失败"_s
            << u"计算失败"_s << false;

        QTest::newRow("stopped") << u"md_ethanol_stopped.out"_s << exited(1, true) << QString()
                                 << u"计算已停止"_s << u"计算已停止"_s << false;
        // The kind is decided before the code: with Failed, -1 is not read as signal 1, and the
        // message text takes the place of an exit code line.
        QTest::newRow("not started")
            << QString() << RunEnd{RunEnd::Kind::Failed, -1, false, u"No such file or directory"_s}
            << u"计算失败：\nNo such file or directory\n"_s << u"计算失败"_s << u"计算失败"_s
            << false;

        // Cluster jobs: Slurm's own end leads the report whenever it is not COMPLETED.
        QTest::newRow("job completed") << u"sp_water.out"_s << job(0, u"COMPLETED"_s) << done
                                       << u"计算完成"_s << u"计算完成"_s << true;
        // With an empty state there is nothing from Slurm to report, so exit code and output
        // decide alone.
        QTest::newRow("job that slurm no longer knew")
            << u"sp_water.out"_s << job(0, QString()) << done << u"计算完成"_s << u"计算完成"_s
            << true;
        // 143 is the shell's 128 + 15, termination by SIGTERM. Being positive, it is reported as a
        // plain exit code, not as a signal. The ERROR prefix sits on the Slurm line only.
        QTest::newRow("job over its time limit")
            << u"md_ethanol_stopped.out"_s << job(143, u"TIMEOUT"_s)
            << u"\nERROR: Slurm：作业超出时间限制（TIMEOUT）\nxtb 异常退出，退出码 143\n"_s
            << u"计算失败"_s << u"计算失败"_s << false;
        QTest::newRow("job cancelled by someone else while it ran")
            << u"md_ethanol_stopped.out"_s << job(143, u"CANCELLED"_s)
            << u"\nERROR: Slurm：作业已取消（CANCELLED）\nxtb 异常退出，退出码 143\n"_s
            << u"计算失败"_s << u"计算失败"_s << false;
        // Slurm gives a job that never ran the exit code 0.
        QTest::newRow("job cancelled by someone else while it waited")
            << QString() << job(0, u"CANCELLED"_s) << u"\nERROR: Slurm：作业已取消（CANCELLED）\n"_s
            << u"计算失败"_s << u"计算失败"_s << false;
        // The stop request alone separates this row from the one cancelled by someone else while
        // running: the pane stays empty and the run counts as stopped, not failed.
        QTest::newRow("job stopped here")
            << u"md_ethanol_stopped.out"_s << job(143, u"CANCELLED"_s, true) << QString()
            << u"计算已停止"_s << u"计算已停止"_s << false;
        QTest::newRow("job that xtb failed")
            << u"sp_water_bad_solvent.out"_s << job(1, u"FAILED"_s)
            << u"\nERROR: Slurm：作业退出码不为零（FAILED）\nxtb 异常退出，退出码 1\n"
               u"原因：solvent: 'foo' is not parametrized\n"_s
            << u"计算失败"_s << u"计算失败"_s << false;
        // 127 is the shell's code for a command it could not find, so advice on the cluster setup
        // replaces the usual line about an abnormal exit.
        QTest::newRow("job whose shell found no xtb")
            << QString() << job(127, u"FAILED"_s)
            << u"\nERROR: Slurm：作业退出码不为零（FAILED）\nxtb 没有启动：作业的 shell 找不到 xtb "
               u"命令（退出码 127）；请在集群配置的“运行 xtb 之前的命令”里让 xtb 可用，例如 "
               u"module load xtb\n"_s
            << u"计算失败"_s << u"计算失败"_s << false;
        // For a Failed end the Slurm line goes between the heading and the message, without the
        // ERROR prefix.
        QTest::newRow("job on a failed node, no exit code")
            << QString()
            << RunEnd{RunEnd::Kind::Failed, -1, false,
                   u"作业 7 的结果不完整：没有退出记录（velquin-exit）；"
                   u"xtb 的输出缺少正常结束的一行“normal termination of xtb”。"_s,
                   u"NODE_FAIL"_s}
            << u"计算失败：\nSlurm：作业节点故障（NODE_FAIL）\n"
               u"作业 7 的结果不完整：没有退出记录（velquin-exit）；"
               u"xtb 的输出缺少正常结束的一行“normal termination of xtb”。\n"_s
            << u"计算失败"_s << u"计算失败"_s << false;
        // The login node stopped answering while the job ran: it runs on, and is not failed.
        QTest::newRow("job out of reach")
            << u"md_ethanol_stopped.out"_s
            << RunEnd{RunEnd::Kind::OutOfReach, -1, false,
                   u"无法连接登录节点 me@h：\nssh: connect to host h port 22: Connection refused"_s}
            << u"无法连接登录节点 me@h：\nssh: connect to host h port 22: Connection refused\n"
               u"作业仍在集群上运行，已保留在跟踪列表中\n"_s
            << u"作业仍在集群上运行"_s << u"作业仍在集群上运行"_s << false;
        // An unfamiliar state is shown by its raw name and fails the job, even though the exit
        // code is 0 and the output is that of a finished run. With code 0 no exit line follows.
        QTest::newRow("job in a state without words")
            << u"sp_water.out"_s << job(0, u"SPECIAL_EXIT"_s)
            << u"\nERROR: Slurm：作业结束时的状态为 SPECIAL_EXIT\n"_s << u"计算失败"_s
            << u"计算失败"_s << false;
    }

    void tells_how_the_run_ended()
    {
        QFETCH(QString, fixture);
        QFETCH(RunEnd, end);

        const XtbResult result = result_of(fixture);
        const RunVerdict verdict = run_verdict(end, result);
        const VerdictWords words = verdict_words(verdict, result);

        // QTEST leaves the slot at the first mismatch, so a wrong pane text hides differences in
        // the later columns of that row.
        QTEST(words.pane, "pane");
        QTEST(words.status, "status");
        QTEST(words.headline, "headline");
        // Completion is read from the verdict itself, so it is checked independently of the
        // wording.
        QTEST(verdict.completed(), "exported");
    }

    // Notes hold one entry per message, without the WARNING or ERROR prefix, the blank first line
    // or the closing text of a completed run.
    void notes_are_the_pane_lines_for_the_summary()
    {
        const XtbResult planar = result_of(u"ohess_ammonia_planar.out"_s);
        QCOMPARE(verdict_words(run_verdict(exited(0), planar), planar).notes,
            QStringList{u"有 1 个虚频（最低 -970.78 cm⁻¹）：结构不是极小点。"_s});
        const XtbResult bad_solvent = result_of(u"sp_water_bad_solvent.out"_s);
        // The parentheses keep the preprocessor from splitting the braced list at its comma; the
        // single-entry list above needs none.
        QCOMPARE(verdict_words(run_verdict(exited(1), bad_solvent), bad_solvent).notes,
            (QStringList{
                u"xtb 异常退出，退出码 1"_s, u"原因：solvent: 'foo' is not parametrized"_s}));
    }
};

// Because the class is defined in a .cpp file, its moc output must be included after the
// definition; Qt Test finds the slots through that meta-object.
VELQUIN_TEST(TestVerdictWords)
#include "test_verdict_words.moc"
