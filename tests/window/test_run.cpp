/*
 * Drives the run button of the real window through calculations and checks the pane, the status,
 * the button, the message boxes and the files left in the run folder. Some tests use the real xtb
 * and obabel; others put shell scripts in their place through FakePrograms, which fixes output,
 * timing and exit status. RunFixture selects an input and offers two signs of the end: the
 * button's text and the session's state. They differ after a stop, when the button is free at once
 * but the old process may still be ending, so tests wait for both where that matters.
 */
#include "calc/xtb_run.h"
#include "support/fake_program.h"
#include "support/files.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/output_log.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

// A window with water.xyz (or another fixture) selected in a folder of its own.
struct RunFixture : WindowFixture
{
    // The name is used unchanged under run/, where no subfolders are made, so it must be a plain
    // file name without a folder.
    explicit RunFixture(const QString &fixture = u"water.xyz"_s)
    {
        if (!velquin->ready())
            qFatal("the window did not start: xtb or obabel missing from the search path");
        QDir(folder.path()).mkdir(u"run"_s);
        input = folder.filePath(u"run/"_s + fixture);
        QFile::copy(fixtures + u'/' + fixture, input);
        dialogs.file_answers << input;
        velquin->input().open_dialog();
    }

    QPushButton *button() { return widget<QPushButton>("run_button"); }
    QString run_folder() const { return folder.filePath(u"run"_s); }
    // Goes by the button's text alone. After a stop this is true at once, even while the stopped
    // process is still alive.
    bool idle() { return button()->text() == u"运行计算"_s; }
    // No program of the calculation is left, a stopped one included.
    bool all_ended() { return velquin->session().state() == RunState::Idle; }

    // Presses the run button and waits until the run has given the button back.
    void run_to_end()
    {
        button()->click();
        // Both conditions are needed: the button alone may be free while a process lives on, and
        // that process could still write into the folder the test is about to read.
        QTRY_VERIFY_WITH_TIMEOUT(idle() && all_ended(), xtb_timeout_ms);
    }

    QString input;
};

} // namespace

// A slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name
// without that ending once for each row.
class TestRun : public QObject
{
    Q_OBJECT

private slots:
    void water_optimisation_with_real_xtb_and_export()
    {
        RunFixture window;
        window.combo("export_combo")->setCurrentText(u"mol"_s);
        window.button()->click();
        // Checked without waiting: the click itself must switch the button and the status, or a
        // quick second click would start a run instead of stopping one.
        QCOMPARE(window.button()->text(), u"停止计算"_s);
        QCOMPARE(window.status(), u"计算进行中..."_s);
        // startsWith also shows that the line about the chosen file was cleared before the command
        // was echoed.
        QVERIFY(window.pane().startsWith(
            u"运行命令: xtb "_s + window.input + u" --gfn 2 --opt normal --chrg 0 --uhf 0\n"_s));

        QTRY_VERIFY_WITH_TIMEOUT(window.idle() && window.all_ended(), xtb_timeout_ms);

        QCOMPARE(window.status(), u"计算完成"_s);
        QVERIFY(window.pane().contains(u"\n计算完成！\n"_s + author_info()));
        QVERIFY(window.pane().endsWith(u"\n结构已导出为: xtbopt.mol\n"_s));
        QVERIFY(QFile::exists(window.run_folder() + u"/xtbopt.xyz"_s));
        // V2000 is the version mark of an MDL molfile, so the file was really converted and not
        // just copied under a new name.
        QVERIFY(read_all(window.run_folder() + u"/xtbopt.mol"_s).contains("V2000"));
        QVERIFY(window.dialogs.boxes.isEmpty());
    }

    void md_run_writes_md_inp_in_gbk_and_keeps_the_pane()
    {
        RunFixture window;
        window.combo("task_combo")->setCurrentText(u"md"_s);
        // The blank lines at both ends must be gone from the file. The Chinese comment makes GBK
        // and UTF-8 give different bytes, so the comparison below can tell them apart.
        const QString md
            = u"\n$md\ntime= 0.2\nstep= 1\ndump= 100\ntemp= 298.15 # 温度，室温\n$end\n\n"_s;
        window.widget<QPlainTextEdit>("md_text")->setPlainText(md);

        window.run_to_end();

        QStringEncoder gbk("GBK");
        QCOMPARE(read_all(window.run_folder() + u"/md.inp"_s), QByteArray(gbk(md.trimmed())));
        // An MD run does not clear the pane: the choice of the file still comes first, then the
        // parameter file, then the command.
        QVERIFY(window.pane().startsWith(u"已选择文件: water.xyz\n已生成MD参数文件: "_s
            + QDir::toNativeSeparators(window.run_folder()) + QDir::separator()
            + u"md.inp\n运行命令: "_s));
        QVERIFY(window.pane().contains(u" --gfn 2 --md --input md.inp --chrg 0 --uhf 0\n"_s));
        QCOMPARE(window.status(), u"计算完成"_s);
        QVERIFY(QFile::exists(window.run_folder() + u"/xtb.trj"_s));
    }

    void conversion_of_a_pdb_then_only_the_echo_remains()
    {
        RunFixture window(u"water.pdb"_s);
        window.run_to_end();
        const QString converted
            = window.run_folder() + QDir::separator() + u"water_converted.xyz"_s;
        // The pane starts with the echo, so whatever was shown about the choice and the conversion
        // is gone by then. The command names the converted file.
        QVERIFY(window.pane().startsWith(u"运行命令: xtb "_s + converted + u" --gfn 2"_s));
        QCOMPARE(window.status(), u"计算完成"_s);
        // The conversion serves this run only; the selection stays on the PDB file.
        QCOMPARE(window.velquin->input().path(), window.input);
    }

    void runs_that_end_before_xtb_starts_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("md_text");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("box");
        // The listed name is "gfn2-xtb", so "GFN2" is unknown. Of these rows only this one also
        // opens a box.
        QTest::newRow("unknown method") << "GFN2"
                                        << "1"
                                        << ""
                                        << ""
                                        << "ERROR：Quibbard知道他发明了这种gfn方法吗？\n"
                                        << "Quibbard知道他发明了这种gfn方法吗？";
        // "2.0" is refused although its value is whole: the text itself must be an integer.
        QTest::newRow("multiplicity not whole") << "gfn2-xtb"
                                                << "2.0"
                                                << ""
                                                << ""
                                                << "自旋多重度必须是整数，计算未开始。\n"
                                                << "";
        QTest::newRow("unclosed quote")
            << "gfn2-xtb"
            << "1"
            << "--name \"a b"
            << ""
            << "自定义参数无法拆分（引号没有配对，或以反斜杠结尾），计算未开始。\n"
            << "";
    }
    void runs_that_end_before_xtb_starts()
    {
        QFETCH(QString, method);
        QFETCH(QString, spin);
        QFETCH(QString, custom);
        QFETCH(QString, pane);
        QFETCH(QString, box);
        RunFixture window;
        // A text outside the list gets through only because the combo box can be edited; otherwise
        // setCurrentText would leave the old choice.
        window.combo("method_combo")->setCurrentText(method);
        window.widget<QLineEdit>("spin_entry")->setText(spin);
        window.widget<QLineEdit>("custom_entry")->setText(custom);

        window.button()->click();

        QCOMPARE(window.pane(), pane); // the selection line was cleared first
        // No wait comes before these checks, because such input has to be refused within the click
        // itself.
        QCOMPARE(window.idle(), true);
        QVERIFY(window.all_ended());
        QCOMPARE(window.status(), u"等待任务..."_s);
        QCOMPARE(window.dialogs.boxes.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(window.dialogs.boxes.constFirst().text, box);
            // The pane as it was when the box opened: the message must already be there, not
            // follow after the user closes the box.
            QCOMPARE(window.dialogs.boxes.constFirst().pane_at_that_moment, pane);
        }
    }

    void two_molecules_are_refused_once_converted()
    {
        RunFixture window(u"two_molecules.sdf"_s);
        window.run_to_end();
        // The pane was cleared after the conversion, as before every run that is not MD.
        QCOMPARE(window.pane(), u"文件里有 2 个分子，一次只能算一个啦。计算未开始。\n"_s);
        // This refusal comes after a program has run, so the status changes, unlike the refusals
        // within the click, which leave it at "等待任务...".
        QCOMPARE(window.status(), u"计算未开始"_s);
        QVERIFY(window.dialogs.boxes.isEmpty());
    }

    void no_selection_is_refused_with_a_box()
    {
        // The plain fixture, because RunFixture would already have selected a file.
        WindowFixture window;
        window.widget<QPushButton>("run_button")->click();
        QCOMPARE(window.dialogs.boxes.size(), 1);
        QCOMPARE(window.dialogs.boxes.constFirst().title, u"ERROR"_s);
        QCOMPARE(window.dialogs.boxes.constFirst().text, u"请先选择文件"_s);
        QCOMPARE(window.status(), u"等待任务..."_s);
        QCOMPARE(window.pane(), QString());
    }

    void md_text_gbk_cannot_encode_is_reported()
    {
        RunFixture window;
        window.combo("task_combo")->setCurrentText(u"md"_s);
        // GBK has no code for the emoji, so encoding fails before xtb could start.
        window.widget<QPlainTextEdit>("md_text")->setPlainText(u"$md\n# 😀\n$end"_s);
        window.button()->click();
        QVERIFY(window.pane().contains(u"\n保存MD参数文件失败："_s));
        QCOMPARE(window.dialogs.boxes.size(), 1);
        QVERIFY(window.dialogs.boxes.constFirst().text.startsWith(u"保存MD参数文件失败："_s));
        QVERIFY(window.dialogs.boxes.constFirst().text.endsWith(u'\n'));
        QVERIFY(window.idle());
        // A failed save must not leave a partial file that a later run could take for its
        // parameters.
        QVERIFY(!QFile::exists(window.run_folder() + u"/md.inp"_s));
    }

    // Before the check xtb started on the missing file and ended with a backtrace.
    void a_file_gone_since_its_choice_is_refused_before_the_run()
    {
        WindowFixture window;
        const QString folder = window.folder.filePath(u"gone"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString input = folder + u"/water.xyz"_s;
        QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, input));
        window.dialogs.file_answers << input;
        window.velquin->input().open_dialog();
        // Removed after the choice, so the path was good when the dialog returned and is checked
        // again when the button is pressed.
        QVERIFY(QDir(folder).removeRecursively());
        // Should the check fail to stop the run, this xtb would print "started" and the exact
        // comparison of the pane would show it.
        FakePrograms fake;
        fake.add(u"xtb"_s, "echo started\n");

        window.widget<QPushButton>("run_button")->click();

        // The line about the chosen file is still there, so the refusal comes before the pane is
        // cleared.
        QCOMPARE(window.pane(),
            u"已选择文件: water.xyz\n文件 "_s + QDir::toNativeSeparators(input)
                + u" 不存在，计算未开始。\n"_s);
        QVERIFY(window.dialogs.boxes.isEmpty());
        QVERIFY(window.velquin->session().free());
        QCOMPARE(window.widget<QPushButton>("run_button")->text(), u"运行计算"_s);
    }

    void xtb_output_is_decoded_line_by_line_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("shown");
        // Octal 377 is the byte FF, which never occurs in UTF-8 and becomes U+FFFD. The doubled
        // backslash leaves the escape for the shell's printf to read.
        QTest::newRow("bytes that are not UTF-8")
            << QByteArray("printf 'bad \\377 byte\\n'\n") << u"bad \uFFFD byte\n"_s;
        // A CR with no LF after it ends a line too, so progress that overwrites itself shows as
        // separate lines.
        QTest::newRow("lone CR updates") << QByteArray("printf 'step 1\\rstep 2\\rstep 3\\n'\n")
                                         << u"step 1\nstep 2\nstep 3\n"_s;
        // The pauses split the output inside a CR LF pair, which must still count as one line end,
        // and inside the bytes CE B1 of the Greek alpha. Alpha is shown as "alpha" and the degree
        // sign C2 B0 as "deg", while E2 84 AB, the angstrom sign, stays.
        QTest::newRow("CR LF and a character split between writes") << QByteArray(
            "printf 'one\\r'; sleep 0.2; printf '\\ntwo \\316'; sleep 0.2; "
            "printf '\\261 \\342\\204\\253 \\302\\260\\n'\n") << u"one\ntwo alpha \u212B deg\n"_s;
        QTest::newRow("last line without a line end")
            << QByteArray("printf 'first\\nlast piece'\n") << u"first\nlast piece"_s;
    }
    void xtb_output_is_decoded_line_by_line()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, shown);
        // Made without false it leaves the real obabel within reach, which the window needs in
        // order to start.
        FakePrograms fake;
        fake.add(u"xtb"_s, script);
        RunFixture window;
        window.run_to_end();
        const QString pane = window.pane();
        // Drops the echoed command, which is the first line and holds a path that differs from run
        // to run.
        const QString after_echo = pane.mid(pane.indexOf(u'\n') + 1);
        // The added line break is the same for all rows: it makes a blank line after output that
        // ends in one, and only closes the line after "last piece".
        QCOMPARE(after_echo, shown + u"\n计算完成！\n"_s + author_info());
    }

    void a_non_zero_exit_is_reported()
    {
        FakePrograms fake;
        fake.add(u"xtb"_s, "echo oops\nexit 3\n");
        RunFixture window;
        window.run_to_end();
        QVERIFY(window.pane().endsWith(u"oops\n\nERROR: xtb 异常退出，退出码 3\n"_s));
        QCOMPARE(window.status(), u"计算失败"_s);
        QVERIFY(window.dialogs.boxes.isEmpty());
    }

    void a_hanging_xtb_is_stopped_with_the_button()
    {
        FakePrograms fake;
        // exec puts sleep in the shell's place, so the stop reaches the process that hangs and not
        // just a shell around it.
        fake.add(u"xtb"_s, "echo started\nexec sleep 600\n");
        RunFixture window;
        window.button()->click();
        QTRY_VERIFY(window.pane().endsWith(u"started\n"_s));

        window.button()->click();

        // Pane, status and button answer within the click; only the end of the process takes time
        // and is waited for below.
        QVERIFY(window.pane().endsWith(u"started\n已刹车！\n"_s));
        QCOMPARE(window.status(), u"计算已停止"_s);
        QVERIFY(window.idle());
        QTRY_VERIFY_WITH_TIMEOUT(window.all_ended(), 10000);
        QVERIFY(window.pane().endsWith(u"已刹车！\n"_s)); // the end of the stopped run adds nothing
        QCOMPARE(window.status(), u"计算已停止"_s);
        QVERIFY(window.dialogs.boxes.isEmpty());
    }

    void a_new_run_right_after_a_stop_is_not_disturbed_by_the_old_one()
    {
        // Both runs use one script and tell themselves apart by the file "second", which the first
        // creates in the shared folder. On TERM the first waits half a second, writes a line and
        // exits with 1. Its loop sleeps in short pieces because the shell runs the trap only
        // between commands.
        FakePrograms fake;
        // The first run lingers after the stop and still writes; the second takes a moment.
        fake.add(u"xtb"_s,
            "if [ -e second ]; then echo second run; sleep 1; exit 0; fi\n"
            ": > second\n"
            "trap 'sleep 0.5; echo late line; exit 1' TERM\n"
            "echo first run\n"
            "while :; do sleep 0.1; done\n");
        RunFixture window;
        window.button()->click();
        QTRY_VERIFY(window.pane().endsWith(u"first run\n"_s));
        window.button()->click(); // stop
        window.button()->click(); // and run again at once
        QCOMPARE(window.button()->text(), u"停止计算"_s);

        // The first run ends while the second is going: the button stays as it is.
        QTest::qWait(700);
        // 700 ms lies after the first run's end, about half a second after the stop, and before
        // the end of the second, which sleeps for a full second.
        QCOMPARE(window.button()->text(), u"停止计算"_s);
        QTRY_VERIFY_WITH_TIMEOUT(window.idle() && window.all_ended(), 10000);
        // What a stopped run still writes must not reach the pane, which now belongs to the next
        // run.
        QVERIFY(!window.pane().contains(u"late line"_s));
        QVERIFY(window.pane().contains(u"second run\n\n计算完成！\n"_s));
        QCOMPARE(window.status(), u"计算完成"_s);
    }

    void stop_when_nothing_runs_shows_information()
    {
        FakePrograms fake;
        fake.add(u"xtb"_s, "sleep 1\n");
        RunFixture window;
        window.button()->click();
        window.button()->click(); // before the child has started
        QCOMPARE(window.dialogs.boxes.size(), 1);
        const auto box = window.dialogs.boxes.constFirst();
        QCOMPARE(box.kind, Dialogs::Box::Information);
        QCOMPARE(box.title, u"信息"_s);
        QCOMPARE(box.text, u"没有正在运行的计算。"_s);
        // The refused stop changes nothing: the run goes on and ends as completed.
        QCOMPARE(window.button()->text(), u"停止计算"_s);
        QTRY_VERIFY_WITH_TIMEOUT(window.idle(), 10000);
        QCOMPARE(window.status(), u"计算完成"_s);
    }

    void a_stop_during_the_export_shows_information()
    {
        FakePrograms fake;
        // The content does not matter, since the fake obabel never reads it; the file only has to
        // exist for the export to begin.
        fake.add(u"xtb"_s, "echo 0 > xtbopt.xyz\n");
        fake.add(u"obabel"_s, "sleep 1\necho converted > xtbopt.mol\n");
        RunFixture window;
        window.combo("export_combo")->setCurrentText(u"mol"_s);
        window.button()->click();
        // The completion message comes before the export starts, so it marks the moment at which
        // only obabel is running.
        QTRY_VERIFY(window.pane().contains(u"计算完成！"_s));
        QVERIFY(!window.idle()); // the export is still running
        window.button()->click();
        QCOMPARE(window.dialogs.boxes.size(), 1);
        QCOMPARE(window.dialogs.boxes.constFirst().text, u"没有正在运行的计算。"_s);
        QTRY_VERIFY_WITH_TIMEOUT(window.idle(), 10000);
        QVERIFY(window.pane().endsWith(u"\n结构已导出为: xtbopt.mol\n"_s));
        QCOMPARE(window.status(), u"计算完成"_s);
    }

    void export_failures_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("obabel_present");
        QTest::addColumn<bool>("leave_xtbopt");
        QTest::addColumn<QString>("tail");
        // This obabel exits with 2 and prints nothing, so the message falls back to "未知错误" where
        // its error text would stand.
        QTest::newRow("obabel fails silently")
            << "mol" << true << true
            << "\nERROR: 格式转换失败\nOpenBabel错误: 未知错误\n尝试的命令: obabel xtbopt.xyz -O "
               "xtbopt.mol\n";
        QTest::newRow("no optimised structure")
            << "mol" << true << false << "\nERROR: 找不到优化后的结构文件 xtbopt.xyz\n";
        // xtbopt.xyz already has this format, so no conversion is tried and the missing obabel is
        // not noticed.
        QTest::newRow("xyz exports nothing") << "xyz" << false << true << "";
    }
    void export_failures()
    {
        QFETCH(QString, format);
        QFETCH(bool, obabel_present);
        QFETCH(bool, leave_xtbopt);
        QFETCH(QString, tail);
        RunFixture window;
        // false takes the real programs away, so this must come after the window, which would not
        // start without obabel.
        FakePrograms fake(false);
        fake.add(u"xtb"_s, leave_xtbopt ? "echo 0 > xtbopt.xyz\n" : "echo no structure\n");
        if (obabel_present)
            fake.add(u"obabel"_s, "exit 2\n");
        window.combo("export_combo")->setCurrentText(format);
        window.run_to_end();
        QVERIFY2(window.pane().endsWith(u"\n计算完成！\n"_s + author_info() + tail),
            qPrintable(window.pane()));
        // A failed export does not spoil the calculation, which still counts as completed.
        QCOMPARE(window.status(), u"计算完成"_s);
    }

    void missing_obabel_at_export_names_the_command()
    {
        RunFixture window;
        FakePrograms fake(false); // only a fake xtb: obabel is gone once the window is up
        fake.add(u"xtb"_s, "echo 0 > xtbopt.xyz\n");
        window.combo("export_combo")->setCurrentText(u"sdf"_s);
        window.run_to_end();
        const QString pane = window.pane();
        // What follows this text is the reason why the program could not start. It depends on the
        // system, so only the message's beginning and its last line are compared.
        const qsizetype at = pane.lastIndexOf(u"\nERROR: 格式转换失败: "_s);
        QVERIFY(at > 0);
        QVERIFY(pane.endsWith(u"\n尝试的命令: obabel xtbopt.xyz -O xtbopt.sdf\n"_s));
        QCOMPARE(window.status(), u"计算完成"_s);
    }
};

VELQUIN_TEST(TestRun)
#include "test_run.moc"
