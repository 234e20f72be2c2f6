// Every user action while a batch runs, with a fake xtb that holds each molecule until the test
// has acted.
#include "support/fake_program.h"
#include "support/files.h"
#include "support/pids.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"

#include <QDirIterator>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace {

// The rows of both tables draw on these values. Both switches below have no default, so a new
// value needs a case in each; without one, the test would release the fake programs having done
// nothing.
enum class BatchAction { RunPress, StopPress, OfferPress, DialogPick, Drop, TaskChange, Close };

// Reads the files anew at each call, so it tells about the processes at that moment.
bool any_alive(const QStringList &pid_files)
{
    QList<QByteArray> pids;
    for (const QString &file : pid_files)
        pids << read_all(file);
    return any_pid_alive(pids);
}

} // namespace

// Both tests go the same way: start, wait until the fake program is held, act, create the release
// file, then check how things ended. No fake finishes by itself before that file exists, so the
// action falls in the middle of the work however fast the machine is.
class TestBatchStates : public QObject
{
    Q_OBJECT

private slots:
    void every_action_while_a_batch_runs_data()
    {
        QTest::addColumn<BatchAction>("action");
        QTest::addColumn<QString>("status"); // once everything has ended
        QTest::addColumn<QString>("chosen"); // the input afterwards, in part
        using enum BatchAction;
        const QString all = u"已完成 3/3"_s;
        // None counts as done: the release file is created after the press, so the two molecules
        // being held cannot have finished, and the third was still waiting.
        const QString stopped = u"已完成 0/3"_s;
        // The button reads "停止计算" while the batch runs: both presses stop it.
        QTest::newRow("run") << RunPress << stopped << u"已选择 3 个文件"_s;
        QTest::newRow("stop") << StopPress << stopped << u"已选择 3 个文件"_s;
        // Nothing is offered while a batch runs.
        QTest::newRow("offer") << OfferPress << all << u"已选择 3 个文件"_s;
        // A new choice is for the next calculation; the batch goes on.
        QTest::newRow("dialog") << DialogPick << all << u"已选择文件: other.xyz"_s;
        QTest::newRow("drop") << Drop << all << u"已选择文件: other.xyz"_s;
        // The fake xtb does not look at its arguments, so this row shows that the batch runs to
        // its end, not which task it ran with.
        QTest::newRow("task") << TaskChange << all << u"已选择 3 个文件"_s;
        // Left empty because the test returns as soon as it has seen the programs gone, before
        // these are compared.
        QTest::newRow("close") << Close << QString() << QString();
    }
    void every_action_while_a_batch_runs()
    {
        QFETCH(BatchAction, action);
        QFETCH(QString, status);
        QFETCH(QString, chosen);

        // Declared before the window, so the window is destroyed first, while the folder of the
        // fake programs is still there.
        FakePrograms fake;
        const QByteArray release = QFile::encodeName(fake.path()) + "/release";
        // The shell writes its own process id into the folder it was started in, then looks for
        // the release file every 20 ms. The molecules run in folders of their own, so the ids do
        // not overwrite each other.
        fake.add(u"xtb"_s,
            "echo $$ > helper.pid\necho started\nuntil [ -e \"" + release
                + "\" ]; do sleep 0.02; done\necho 'normal termination of xtb'\n");
        WindowFixture window;
        QVERIFY(window.velquin->ready());
        QStringList files;
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s}) {
            files << window.folder.filePath(name + u".xyz"_s);
            QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, files.constLast()));
        }
        const QString other = window.folder.filePath(u"other.xyz"_s);
        QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, other));
        window.write_task(u"sp"_s);
        // Two at once out of three: when the test acts, two molecules are running and one is
        // waiting, so a stop has to deal with both kinds.
        window.widget<QSpinBox>("batch_parallel")->setValue(2);
        window.input().take_drop(files);
        auto *button = window.widget<QPushButton>("run_button");
        button->click();
        // Must come before the action: the "run" row clicks this same button and means it as a
        // stop.
        QTRY_COMPARE(button->text(), u"停止计算"_s);
        QTRY_VERIFY(window.pane().contains(u"批量计算："_s));
        // Searches the folders again at each call, as the files appear one by one while the test
        // waits.
        const auto pid_files = [&] {
            QStringList found;
            QDirIterator it(
                window.folder.path(), {u"helper.pid"_s}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
            return found;
        };
        // Both places are taken and held from here on. The count cannot reach 3 by itself, since a
        // place becomes free when a fake ends, and that needs the release file.
        QTRY_COMPARE(pid_files().size(), 2);

        switch (action) {
        case BatchAction::RunPress:
            button->click();
            break;
        case BatchAction::StopPress:
            window.press_stop();
            break;
        case BatchAction::OfferPress:
            // The signal is sent directly, so the window has to cope with it whether or not the
            // offer is on show.
            emit window.widget<RunBar>("run_bar")->batch_pressed();
            break;
        case BatchAction::DialogPick:
            // The answer has to be there before the dialog opens, as the scripted dialog takes it
            // in place of the user's pick.
            window.dialogs.file_answers << other;
            window.input().open_dialog();
            break;
        case BatchAction::Drop:
            window.input().take_drop({other});
            break;
        case BatchAction::TaskChange:
            window.write_task(u"opt"_s);
            break;
        case BatchAction::Close:
            // The release file is never created in this row, so the fakes would wait on for ever;
            // if they are dead after the short wait, it is the closing window that ended them.
            window.velquin.reset();
            QTest::qWait(200);
            QVERIFY(!any_alive(pid_files()));
            return;
        }
        // Creating the file is enough, it stays empty. The rows that stop the batch create it too,
        // and their status must still be 0/3 afterwards.
        QVERIFY(QFile(QString::fromLocal8Bit(release)).open(QIODevice::WriteOnly));
        QTRY_VERIFY_WITH_TIMEOUT(window.pane().contains(u"批量计算结束"_s), 20000);
        QTRY_COMPARE(button->text(), u"运行计算"_s);
        QVERIFY(button->isEnabled());
        // Compared once without waiting: the end message and the button's text have been seen by
        // now, and the status must already be final.
        QCOMPARE(window.status(), status);
        QVERIFY2(window.widget<QLabel>("file_label")->text().contains(chosen),
            qPrintable(window.widget<QLabel>("file_label")->text()));
        // Checked after a stop as well as after a full run: neither may leave a fake xtb behind.
        QVERIFY(!any_alive(pid_files()));
        QCOMPARE(window.dialogs.boxes.size(), 0);
    }

    // The same actions while obabel still builds the molecules of a SMILES list in 3D.
    void every_action_while_a_batch_is_prepared_data()
    {
        QTest::addColumn<BatchAction>("action");
        QTest::addColumn<QString>("status"); // once everything has ended
        QTest::addColumn<QString>("chosen"); // the input afterwards, in part
        using enum BatchAction;
        // Three molecules from two files: molecules.smi holds two and more.smi one. So the status
        // counts to 3 while the label speaks of 2 files.
        const QString all = u"已完成 3/3"_s;
        // Not 0/3 as in the test above: the stop comes before the batch itself has begun, so there
        // is no count to show.
        const QString given_up = u"批量计算未开始"_s;
        QTest::newRow("run") << RunPress << given_up << u"已选择 2 个文件"_s;
        QTest::newRow("stop") << StopPress << given_up << u"已选择 2 个文件"_s;
        QTest::newRow("offer") << OfferPress << all << u"已选择 2 个文件"_s;
        QTest::newRow("dialog") << DialogPick << all << u"已选择文件: other.xyz"_s;
        QTest::newRow("drop") << Drop << all << u"已选择文件: other.xyz"_s;
        QTest::newRow("task") << TaskChange << all << u"已选择 2 个文件"_s;
        QTest::newRow("close") << Close << QString() << QString();
    }
    void every_action_while_a_batch_is_prepared()
    {
        QFETCH(BatchAction, action);
        QFETCH(QString, status);
        QFETCH(QString, chosen);

        FakePrograms fake;
        const QByteArray release = QFile::encodeName(fake.path()) + "/release";
        // One file for all obabel processes, so the script appends its id as a line of its own
        // instead of overwriting the file.
        const QByteArray pids = QFile::encodeName(fake.path()) + "/obabel.pid";
        // Each SMILES becomes a water molecule, once the test has acted.
        fake.add(u"obabel"_s,
            "echo $$ >> \"" + pids + "\"\nuntil [ -e \"" + release
                + "\" ]; do sleep 0.02; done\nwhile read -r line; do cat \""
                + QFile::encodeName(fixtures) + "/water.xyz\"; done\n");
        WindowFixture window;
        QVERIFY(window.velquin->ready());
        // Two files: several files go to a batch at once.
        const QString smiles = window.folder.filePath(u"molecules.smi"_s);
        // "O" is the SMILES of water, and the word after it is the molecule's title. The fake
        // reads its input line by line and answers each line with one water molecule.
        write_file(smiles, "O a\nO b\n");
        const QString more = window.folder.filePath(u"more.smi"_s);
        write_file(more, "O c\n");
        const QString other = window.folder.filePath(u"other.xyz"_s);
        QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, other));
        window.write_task(u"sp"_s);
        window.input().take_drop({smiles, more});
        auto *button = window.widget<QPushButton>("run_button");
        button->click();
        QTRY_VERIFY(window.pane().contains(u"准备批量计算"_s));
        // The message in the pane does not prove that obabel has started. Its id in the file does,
        // and from then on it is held until the release file exists.
        QTRY_VERIFY(QFileInfo::exists(QString::fromLocal8Bit(pids)));
        // Splits the file into one id a line and reads it again at each call, so a process started
        // later is found too.
        const auto obabel_alive = [&] { return any_pid_alive(read_all(pids).split('\n')); };

        switch (action) {
        case BatchAction::RunPress:
            button->click();
            break;
        case BatchAction::StopPress:
            window.press_stop();
            break;
        case BatchAction::OfferPress:
            emit window.widget<RunBar>("run_bar")->batch_pressed();
            break;
        case BatchAction::DialogPick:
            window.dialogs.file_answers << other;
            window.input().open_dialog();
            break;
        case BatchAction::Drop:
            window.input().take_drop({other});
            break;
        case BatchAction::TaskChange:
            window.write_task(u"opt"_s);
            break;
        case BatchAction::Close:
            window.velquin.reset();
            // The release file does not exist here either, so obabel can end only because the
            // window ended it.
            QTRY_VERIFY(!obabel_alive());
            return;
        }
        QVERIFY(QFile(QString::fromLocal8Bit(release)).open(QIODevice::WriteOnly));
        // Waits for the button instead of the end message, because the rows that give up the
        // preparation have no batch whose end could be announced.
        QTRY_COMPARE_WITH_TIMEOUT(button->text(), u"运行计算"_s, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window.status(), status, 20000);
        QVERIFY(button->isEnabled());
        QVERIFY2(window.widget<QLabel>("file_label")->text().contains(chosen),
            qPrintable(window.widget<QLabel>("file_label")->text()));
        // Waited for, as a process that was told to end may take a moment to go.
        QTRY_VERIFY(!obabel_alive());
        // A preparation given up leaves no batch folder behind.
        QCOMPARE(QDir(window.folder.path()).entryList({u"batch_*"_s}, QDir::Dirs).size(),
            status == u"批量计算未开始"_s ? 0 : 1);
        QCOMPARE(window.dialogs.boxes.size(), 0);
    }
};

VELQUIN_TEST(TestBatchStates)
#include "test_batch_states.moc"
