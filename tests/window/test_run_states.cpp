// Every user action in every state of a calculation, with fake programs that hold each state
// until the test has acted in it.
#include "support/fake_program.h"
#include "support/files.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace Qt::StringLiterals;

namespace {

// The state a calculation is brought to before the user acts. The test reaches it through the
// window and confirms it against the session's RunState, except for Idle, where it starts.
enum class State { Idle, Converting, Running, Stopping, Exporting };
// RunPress clicks the run button whatever it currently says, so during a run it stops the run.
// StopPress is a request of its own and can also be made when nothing is running.
enum class Action { RunPress, StopPress, TaskChange, DialogPick, Drop, DrawPress, SaveLog, Close };

// The shell command with which a fake program holds its state until the test has acted in it.
QByteArray hold(const FakePrograms &fake)
{
    // The loop polls for a file named release in the fakes' folder. The text has no newline at its
    // end, so it can stand on a line of its own or inside the quoted trap below.
    return "until [ -e \"" + QFile::encodeName(fake.path()) + "/release\" ]; do sleep 0.02; done";
}

// Opening the file for writing creates it, which ends the wait of every program that holds. The
// result is false if it could not be created.
bool release(const FakePrograms &fake)
{
    return QFile(fake.path() + u"/release"_s).open(QIODevice::WriteOnly);
}

// What each state's programs do: hold the state until released, then end as usual.
void add_programs(FakePrograms &fake, State state)
{
    const QByteArray held = hold(fake) + '\n';
    switch (state) {
    case State::Idle:
        fake.add(u"xtb"_s, "echo xtb ran\n");
        break;
    case State::Converting:
        // The process id is written before the wait, so the Close check can find the program while
        // it is held. After the release it writes a three-atom water to its third argument, the
        // output file, without ever reading its input.
        fake.add(u"obabel"_s,
            "echo $$ > helper.pid\n" + held
                + "printf '3\\n\\nO 0 0 0\\nH 0 0 0.96\\nH 0.93 0 -0.24\\n' > \"$3\"\n");
        fake.add(u"xtb"_s, "echo xtb ran\n");
        break;
    case State::Running:
        // "started" tells the test that the program is up, and "finished" can only follow the
        // release.
        fake.add(u"xtb"_s, "echo $$ > helper.pid\necho started\n" + held + "echo finished\n");
        break;
    case State::Stopping:
        // Lingers after the stop until released; a run started after it ends at once.
        fake.add(u"xtb"_s,
            "if [ -e second ]; then echo second run; exit 0; fi\n: > second\n"
            "echo $$ > helper.pid\ntrap '"
                + hold(fake) + "; echo late line; exit 1' TERM\necho started\n"
                + "while :; do sleep 0.1; done\n");
        break;
    case State::Exporting:
        // xtb ends at once but leaves an xtbopt.xyz behind, which no other state's xtb does. That
        // file is what the held obabel then converts.
        fake.add(u"xtb"_s, "echo 0 > xtbopt.xyz\n");
        fake.add(u"obabel"_s, "echo $$ > helper.pid\n" + held + "echo converted > \"$3\"\n");
        break;
    }
}

// Tells whether the process whose id is in the file still exists. On systems other than Unix
// nothing is looked up and the answer is false.
bool process_alive(const QString &pid_file)
{
#ifdef Q_OS_UNIX
    const QByteArray pid = read_all(pid_file).trimmed();
    // Signal 0 sends nothing and only asks whether the process exists. The empty check matters
    // because an empty text converts to 0, and kill with process id 0 addresses the caller's own
    // group and would succeed.
    return !pid.isEmpty() && ::kill(pid.toInt(), 0) == 0;
#else
    Q_UNUSED(pid_file);
    return false;
#endif
}

} // namespace

class TestRunStates : public QObject
{
    Q_OBJECT

private slots:
    // Five states times eight actions give forty rows, one for each pair. A new state or action
    // needs its rows here as well as its case in the test's switch.
    void every_action_in_every_state_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("box"); // the start of the one box it shows, or none
        QTest::addColumn<QString>("pane"); // what the pane shows at the end, in part
        QTest::addColumn<QString>("status"); // the status once everything has ended

        // As box it means that no box may appear. As pane it checks nothing, since any text
        // contains an empty one. The Close rows use it throughout because the test returns before
        // those comparisons.
        const QString none;
        const QString no_run = u"没有正在运行的计算。"_s;
        const QString saved = u"日志已保存到 "_s;
        const QString waiting = u"等待任务..."_s;
        const QString done = u"计算完成"_s;
        const QString stopped = u"计算已停止"_s;
        const QString picked = u"已选择文件: other.xyz"_s;
        const QString dropped = u"已选择文件: dropped.xyz"_s;
        const QString task_line = u"非MD任务已选择。"_s;
        const QString exported = u"结构已导出为: xtbopt.mol"_s;
        using enum State;
        using enum Action;
        const auto row = [](const char *name, State state, Action action, const QString &box,
                             const QString &pane, const QString &status) {
            QTest::newRow(name) << state << action << box << pane << status;
        };
        row("idle, run", Idle, RunPress, none, u"xtb ran"_s, done);
        row("idle, stop", Idle, StopPress, no_run, none, waiting);
        row("idle, task", Idle, TaskChange, none, task_line, waiting);
        row("idle, dialog", Idle, DialogPick, none, picked, waiting);
        row("idle, drop", Idle, Drop, none, dropped, waiting);
        row("idle, draw", Idle, DrawPress, none, none, waiting);
        row("idle, save log", Idle, SaveLog, saved, none, waiting);
        row("idle, close", Idle, Close, none, none, none);
        // The button cannot start a second conversion; everything else goes on beside it.
        row("converting, run", Converting, RunPress, none, u"xtb ran"_s, done);
        // Stopping does not reach a conversion: the user is told that nothing is running, and the
        // run goes on to its end.
        row("converting, stop", Converting, StopPress, no_run, u"xtb ran"_s, done);
        row("converting, task", Converting, TaskChange, none, u"xtb ran"_s, done);
        row("converting, dialog", Converting, DialogPick, none, u"xtb ran"_s, done);
        row("converting, drop", Converting, Drop, none, u"xtb ran"_s, done);
        row("converting, draw", Converting, DrawPress, none, u"xtb ran"_s, done);
        row("converting, save log", Converting, SaveLog, saved, u"xtb ran"_s, done);
        row("converting, close", Converting, Close, none, none, none);
        // The button is the stop button during a run, so this row and the next expect the same
        // result.
        row("running, run", Running, RunPress, none, u"started\n已刹车！\n"_s, stopped);
        row("running, stop", Running, StopPress, none, u"started\n已刹车！\n"_s, stopped);
        row("running, task", Running, TaskChange, none, u"finished\n\n计算完成！"_s, done);
        row("running, dialog", Running, DialogPick, none, u"finished\n\n计算完成！"_s, done);
        row("running, drop", Running, Drop, none, u"finished\n\n计算完成！"_s, done);
        row("running, draw", Running, DrawPress, none, u"finished\n\n计算完成！"_s, done);
        row("running, save log", Running, SaveLog, saved, u"finished\n\n计算完成！"_s, done);
        row("running, close", Running, Close, none, none, none);
        // A stopped xtb that is still ending: a new run may start, and it is not disturbed.
        row("stopping, run", Stopping, RunPress, none, u"second run\n\n计算完成！"_s, done);
        // A second stop finds nothing left to stop. What the ending program still prints is added
        // after the stop message, and its exit code 1 does not change the status from stopped to
        // failed.
        row("stopping, stop", Stopping, StopPress, no_run, u"已刹车！\nlate line\n"_s, stopped);
        row("stopping, task", Stopping, TaskChange, none, task_line, stopped);
        row("stopping, dialog", Stopping, DialogPick, none, picked, stopped);
        row("stopping, drop", Stopping, Drop, none, dropped, stopped);
        row("stopping, draw", Stopping, DrawPress, none, u"已刹车！\n"_s, stopped);
        row("stopping, save log", Stopping, SaveLog, saved, u"已刹车！\n"_s, stopped);
        row("stopping, close", Stopping, Close, none, none, none);
        // The export cannot be stopped; it finishes and the run completes as usual.
        row("exporting, run", Exporting, RunPress, no_run, exported, done);
        // xtb has already ended, so a stop is answered as if nothing were running while the export
        // carries on.
        row("exporting, stop", Exporting, StopPress, no_run, exported, done);
        row("exporting, task", Exporting, TaskChange, none, exported, done);
        row("exporting, dialog", Exporting, DialogPick, none, exported, done);
        row("exporting, drop", Exporting, Drop, none, exported, done);
        row("exporting, draw", Exporting, DrawPress, none, exported, done);
        row("exporting, save log", Exporting, SaveLog, saved, exported, done);
        row("exporting, close", Exporting, Close, none, none, none);
    }
    // Brings a window to the row's state, acts once, then releases the programs and compares what
    // is left. The release comes after the action, so the held program cannot leave the state too
    // early.
    void every_action_in_every_state()
    {
        QFETCH(State, state);
        QFETCH(Action, action);
        QFETCH(QString, box);
        QFETCH(QString, pane);
        QFETCH(QString, status);

        // Declared before the window, so it is destroyed after it and the programs' folder
        // outlasts the window that runs them.
        FakePrograms fake;
        add_programs(fake, state);
        WindowFixture window;
        QVERIFY(window.velquin->ready());
        const QString run_folder = window.folder.filePath(u"run"_s);
        QVERIFY(QDir().mkpath(run_folder));
        // The file holds the same xyz text in both cases; the .pdb name alone is what calls for a
        // conversion.
        const QString input
            = run_folder + (state == State::Converting ? u"/water.pdb"_s : u"/water.xyz"_s);
        QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, input));
        // The answer must be queued before the dialog opens, as the dialog takes it from this
        // list.
        window.dialogs.file_answers << input;
        window.velquin->input().open_dialog();
        window.combo("export_combo")->setCurrentText(u"mol"_s);
        auto *button = window.widget<QPushButton>("run_button");
        // Belongs to velquin, so neither this reference nor state_is may be used after the window
        // is reset.
        const CalculationSession &runs = window.velquin->session();
        const auto state_is = [&](RunState wanted) { return runs.state() == wanted; };

        switch (state) {
        case State::Idle:
            break;
        case State::Converting:
            button->click();
            // Checked without waiting: the click itself must change the state.
            QVERIFY(state_is(RunState::Converting));
            break;
        case State::Running:
            button->click();
            QTRY_VERIFY(window.pane().endsWith(u"started\n"_s));
            QVERIFY(state_is(RunState::Running));
            break;
        case State::Stopping:
            button->click();
            // Waiting for the output, and not just for the state, makes sure the trap is set
            // before the second click sends the stop.
            QTRY_VERIFY(window.pane().endsWith(u"started\n"_s));
            button->click();
            QVERIFY(state_is(RunState::Stopping));
            break;
        case State::Exporting:
            button->click();
            // Reached only after xtb has ended by itself, so this needs a wait; the held obabel
            // then keeps the state in place.
            QTRY_VERIFY(state_is(RunState::Exporting));
            // The verdict waits for the export: the file is there when the status says so.
            QCOMPARE(window.status(), u"计算进行中..."_s);
            QCOMPARE(button->text(), u"停止计算"_s);
            break;
        }

        const QString other = run_folder + u"/other.xyz"_s;
        const QString dropped = run_folder + u"/dropped.xyz"_s;
        QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, other));
        QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, dropped));
        switch (action) {
        case Action::RunPress:
            button->click();
            break;
        case Action::StopPress:
            window.press_stop();
            break;
        case Action::TaskChange:
            window.write_task(u"sp"_s);
            break;
        case Action::DialogPick:
            window.dialogs.file_answers << other;
            window.velquin->input().open_dialog();
            // The new input is taken at once, even during a run; the row's pane text shows that
            // the run itself is not disturbed.
            QCOMPARE(window.velquin->input().path(), other);
            break;
        case Action::Drop:
            window.velquin->input().take_drop({dropped});
            QCOMPARE(window.velquin->input().path(), dropped);
            break;
        case Action::DrawPress:
            window.widget<QPushButton>("draw_button")->click();
            QCOMPARE(window.bridge.pages, 1);
            break;
        case Action::SaveLog:
            window.dialogs.file_answers << window.folder.filePath(u"run.log"_s);
            window.save_log();
            break;
        // The programs are not released here, so a held one can be gone only if closing the window
        // ended it. The wait also runs the event loop, which gives late signals from ended
        // processes a chance to arrive.
        case Action::Close: {
            // The window goes with its programs: nothing of it is left running or called back.
            window.velquin.reset();
            QTest::qWait(200);
            QVERIFY(!process_alive(run_folder + u"/helper.pid"_s));
            return;
        }
        }

        QVERIFY(release(fake));
        // Both conditions are needed, since the state and the button are separate. The limit is
        // longer than Qt's usual five seconds because several shell scripts may run one after
        // another.
        QTRY_VERIFY_WITH_TIMEOUT(state_is(RunState::Idle) && button->isEnabled(), 20000);
        QCOMPARE(button->text(), u"运行计算"_s);
        QCOMPARE(window.status(), status);
        QVERIFY2(window.pane().contains(pane), qPrintable(window.pane()));
        // Compares the exact number, so an unexpected second box fails as well.
        QCOMPARE(window.dialogs.boxes.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QVERIFY(window.dialogs.boxes.constFirst().text.startsWith(box));
    }
};

VELQUIN_TEST(TestRunStates)
#include "test_run_states.moc"
