/*
 * Checks how molecules exported from the drawing page become the window's input. A press on the
 * draw button starts the server if needed, opens a page and sets off polling of the work folder; a
 * poll takes a fresh file whose name has the right form. The tests play the page's part by writing
 * such files with put_file(), then compare the input path and the pane's text with import_lines().
 * Freshness is judged by the window's clock, which age_file() shifts, so no test has to wait for a
 * file to grow old. Where two files compete, a short pause between them keeps their creation times
 * apart.
 */
#include "support/fake_program.h"
#include "support/files.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/drawing_launcher.h"
#include "window/output_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString hint_lines
    = u"提示：保存路径为Velquin.exe所在目录下molecules文件夹\n"
      u"提示：xtb输出文件名称是固定的，连续使用绘板导出结构计算请及时保存结果！\n"_s;

// Writes the same water molecule each time, so the tests tell files apart by path and not by
// content. The file is closed when the function returns, before a poll can run in this thread.
QString put_file(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("3\nwater\nO 0 0 0\nH 0 0.76 -0.47\nH 0 -0.76 -0.47\n");
    return path;
}

// Some file systems record no birth time; the time of the last metadata change stands in for it
// there.
QDateTime created(const QString &path)
{
    const QFileInfo file(path);
    return file.birthTime().isValid() ? file.birthTime() : file.metadataChangeTime();
}

// The pane's lines for a molecule taken from the drawing page: the fixed hints, then the folder
// the molecule really is in.
QString import_lines(const QString &path)
{
    return u"已导入绘制的分子: "_s + QFileInfo(path).fileName() + u'\n' + hint_lines
        + u"提示：这个分子实际保存在 "_s + QDir::toNativeSeparators(QFileInfo(path).absolutePath())
        + u'\n';
}

// Moves the window's clock so that `path` is `age_ms` old at the next poll.
void age_file(WindowFixture &window, const QString &path, qint64 age_ms)
{
    // The file must exist already, since its creation time is the base. For a file created 50 ms
    // ago and an age of 29000, the offset is 28950 ms.
    window.clock_offset_ms
        = QDateTime::currentDateTimeUtc().msecsTo(created(path).addMSecs(age_ms));
}

} // namespace

class TestDrawing : public QObject
{
    Q_OBJECT

private slots:
    void the_draw_button_sits_in_the_file_area_and_opens_no_dialog()
    {
        WindowFixture window;
        window.root.show();
        auto *button = window.widget<QPushButton>("draw_button");
        QCOMPARE(button->text(), u"绘制分子"_s);
        QCOMPARE(button->parentWidget(), window.widget<QWidget>("drop_frame"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(window.dialogs.file_requests.isEmpty());
        // The page is counted by the fixture's bridge.
        QCOMPARE(window.bridge.pages, 1);
    }

    void a_fresh_file_is_taken_at_the_first_poll_data()
    {
        QTest::addColumn<qint64>("age_ms");
        QTest::addColumn<bool>("taken");
        QTest::newRow("29 s old") << qint64(29'000) << true;
        // The limit is exclusive: a file of exactly 30 s is too old.
        QTest::newRow("30 s old") << qint64(30'000) << false;
        QTest::newRow("a minute old") << qint64(60'000) << false;
    }
    void a_fresh_file_is_taken_at_the_first_poll()
    {
        QFETCH(qint64, age_ms);
        QFETCH(bool, taken);
        WindowFixture window;
        const QString path = put_file(window.velquin->work_dir(), u"molecule_1700000000.xyz"_s);
        // For the 30 s row the file is set to 29.9 s now and so has reached 30 s when the poll
        // looks at it. The 29 s row keeps almost a second in hand against a slow machine.
        age_file(window, path, age_ms - 100); // the first poll comes 100 ms after the press

        window.widget<DrawingLauncher>("draw_button")->launch();
        // Long enough for the first poll at 100 ms, whose result is all that is checked.
        QTest::qWait(300);

        QCOMPARE(window.velquin->input().path() == path, taken);
        if (taken) {
            QCOMPARE(window.widget<QLabel>("file_label")->text(),
                u"已选择文件: molecule_1700000000.xyz"_s);
            QCOMPARE(window.pane(), import_lines(path));
        } else {
            QCOMPARE(window.pane(), QString());
        }
    }

    void a_server_that_cannot_listen_is_named_and_opens_no_page()
    {
        WindowFixture window;
        window.bridge.failure = u"127.0.0.1:5000 is taken"_s;
        window.widget<QPushButton>("draw_button")->click();

        QCOMPARE(window.bridge.pages, 0);
        QCOMPARE(window.dialogs.boxes.size(), 1);
        // The box puts the reason on a line of its own, while the pane keeps it on the same line
        // after "ERROR: ".
        QCOMPARE(window.dialogs.boxes[0].text, u"绘图服务无法启动：\n127.0.0.1:5000 is taken"_s);
        QCOMPARE(window.pane(), u"ERROR: 绘图服务无法启动：127.0.0.1:5000 is taken\n"_s);
        // Once the port is free, the next press starts the server and opens the page.
        window.bridge.failure.reset();
        window.widget<QPushButton>("draw_button")->click();
        // The failed start is counted too, hence two servers but only one page.
        QCOMPARE(window.bridge.servers.size(), 2);
        QCOMPARE(window.bridge.pages, 1);
    }

    void two_presses_start_one_server_and_import_once()
    {
        WindowFixture window;
        window.widget<DrawingLauncher>("draw_button")->launch();
        window.widget<DrawingLauncher>("draw_button")->launch();
        // The second press finds the server running and just opens another page, so there is one
        // server entry and two pages.
        QCOMPARE(window.bridge.servers, QList{window.folders()});
        QCOMPARE(window.bridge.pages, 2);

        QTest::qWait(300); // both chains have polled once and found nothing
        const QString drawn = put_file(window.velquin->work_dir(), u"molecule_1700000001.xyz"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!window.pane().isEmpty(), 3000);
        QTest::qWait(2200); // long enough for every chain to poll again
        // The whole pane is compared, so a second import by the other chain would show up as
        // repeated lines.
        QCOMPARE(window.pane(), import_lines(drawn));
    }

    void only_the_name_form_counts_and_the_newest_wins()
    {
        WindowFixture window;
        const QString folder = window.velquin->work_dir();
        // Each name misses the form in its own way: another prefix and ending, a capital M, a
        // capital ending, no prefix. The match is case-sensitive.
        for (const QString &ignored :
            {u"temp_1700000000.smi"_s, u"Molecule_1.xyz"_s, u"molecule_1.XYZ"_s, u"drawn.xyz"_s})
            put_file(folder, ignored);
        put_file(folder, u"molecule_older.xyz"_s);
        QTest::qWait(20);
        // By name "molecule_newer" sorts before "molecule_older", so taking the last name would
        // give the wrong file; creation time decides.
        const QString newest = put_file(folder, u"molecule_newer.xyz"_s);

        window.widget<DrawingLauncher>("draw_button")->launch();
        QTRY_COMPARE(window.velquin->input().path(), newest);
    }

    void a_missing_work_folder_gives_one_error_line_per_poll()
    {
        WindowFixture window;
        QVERIFY(QDir(window.velquin->work_dir()).removeRecursively());
        window.widget<DrawingLauncher>("draw_button")->launch();
        // Two error lines mean two polls, so a failed poll does not end the watching.
        QTRY_COMPARE_WITH_TIMEOUT(window.pane().count(u"ERROR: 监控文件失败: "_s), 2, 3000);
        const QString first_line = window.pane().section(u'\n', 0, 0);
        QVERIFY(first_line.endsWith(QDir::toNativeSeparators(window.velquin->work_dir())));
        QCOMPARE(window.pane().count(u'\n'), 2);
        // Polling must not create the folder itself.
        QVERIFY(!QDir(window.velquin->work_dir()).exists());
        // Once the folder is back, the watcher takes the next molecule.
        QDir().mkpath(window.velquin->work_dir());
        put_file(window.velquin->work_dir(), u"molecule_2.xyz"_s);
        QTRY_VERIFY_WITH_TIMEOUT(window.pane().contains(u"已导入绘制的分子"_s), 3000);
    }

    // The watcher used to stop after the first molecule: the page went on exporting, and the
    // window kept computing the first one.
    void every_later_export_is_taken_too()
    {
        WindowFixture window;
        const QString folder = window.velquin->work_dir();
        window.widget<DrawingLauncher>("draw_button")->launch();
        const QString first = put_file(folder, u"molecule_1700000010.xyz"_s);
        QTRY_COMPARE_WITH_TIMEOUT(window.velquin->input().path(), first, 3000);
        QTest::qWait(20);
        const QString second = put_file(folder, u"molecule_1700000011.xyz"_s);
        QTRY_COMPARE_WITH_TIMEOUT(window.velquin->input().path(), second, 3000);
        QTest::qWait(1200); // another poll takes nothing twice
        QCOMPARE(window.pane(), import_lines(first) + import_lines(second));
    }

    void exports_during_a_run_wait_and_the_newest_is_taken_at_its_end()
    {
        FakePrograms fake;
        // The fake xtb keeps running until a file named go appears in its working folder, which
        // lets the test decide when the run ends.
        fake.add(u"xtb"_s, "echo started\nwhile [ ! -e go ]; do sleep 0.1; done\n");
        WindowFixture window;
        const QString folder = window.velquin->work_dir();
        const QString input = put_file(window.folder.path(), u"water.xyz"_s);
        window.dialogs.file_answers << input;
        window.velquin->input().open_dialog();
        window.widget<DrawingLauncher>("draw_button")->launch();
        window.widget<QPushButton>("run_button")->click();
        // The export must come while the program is running, so the test waits for its output
        // first.
        QTRY_VERIFY(window.pane().endsWith(u"started\n"_s));

        put_file(folder, u"molecule_1700000020.xyz"_s);
        QTRY_VERIFY_WITH_TIMEOUT(
            window.pane().endsWith(
                u"绘制的分子 molecule_1700000020.xyz 等这次计算结束后再选中。\n"_s),
            3000);
        QTest::qWait(20);
        const QString newest = put_file(folder, u"molecule_1700000021.xyz"_s);
        QTRY_VERIFY_WITH_TIMEOUT(
            window.pane().endsWith(
                u"绘制的分子 molecule_1700000021.xyz 等这次计算结束后再选中。\n"_s),
            3000);
        // Neither export may replace the input of the calculation in progress.
        QCOMPARE(window.velquin->input().path(), input);

        QVERIFY(write_file(window.folder.filePath(u"go"_s), {}));
        QTRY_COMPARE_WITH_TIMEOUT(window.velquin->input().path(), newest, 10000);
        // The run's last words come first, then the molecule taken after it.
        QVERIFY(window.pane().endsWith(author_info() + import_lines(newest)));
        // Of the exports that waited, only the newest is imported; the earlier one is passed over
        // for good.
        QVERIFY(!window.pane().contains(u"已导入绘制的分子: molecule_1700000020.xyz"_s));
        QTest::qWait(1200);
        QVERIFY(window.pane().endsWith(import_lines(newest)));
    }

    void a_vanished_file_is_not_taken()
    {
        WindowFixture window;
        // Both a path with no file behind it and an empty path are refused, with the input and the
        // pane left as they were.
        QVERIFY(!window.velquin->input().take_drawn(window.folder.filePath(u"gone.xyz"_s)));
        QVERIFY(!window.velquin->input().take_drawn(QString()));
        QCOMPARE(window.velquin->input().path(), QString());
        QCOMPARE(window.pane(), QString());
    }
};

VELQUIN_TEST(TestDrawing)
#include "test_drawing.moc"
