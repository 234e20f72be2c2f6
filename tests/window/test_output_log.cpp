/*
 * Exercises the output pane of the main window and the saving of its text as a log. Program output
 * reaches the pane in two steps, queue and then flush, while the tests imitate the user by
 * inserting text straight into the widget. A saved log is the pane's text, a newline, an MD
 * section when the task is md, and the about text. Dialogs are scripted: a test puts the file
 * answer in place before it calls save_log, then inspects the recorded requests and message boxes.
 */
#include "support/files.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/output_log.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Inserts into the widget directly, past the log's queue, so no flush is needed. The cursor goes
// to the end first, which makes repeated calls append.
void type_into_pane(WindowFixture &window, const QString &text)
{
    auto *pane = window.widget<QPlainTextEdit>("output_text");
    pane->moveCursor(QTextCursor::End);
    pane->insertPlainText(text);
}

} // namespace

class TestOutputLog : public QObject
{
    Q_OBJECT

private slots:
    void about_text_has_six_lines()
    {
        // The text starts with a newline and ends with one, so the split yields an empty first and
        // an empty last element.
        const QStringList lines = author_info().split(u'\n');
        QCOMPARE(lines.size(), 7); // six lines, each ending in a newline
        QCOMPARE(lines[0], QString());
        QCOMPARE(lines[1], QStringLiteral("---- about ----"));
        QVERIFY(lines[2].startsWith(u"Written by "_s) && lines[2].endsWith(u" >_<"_s));
        QVERIFY(lines[3].startsWith(u"BBS id: "_s));
        QVERIFY(lines[4].startsWith(u"反馈：http"_s));
        QCOMPARE(lines[5],
            QStringLiteral("如果您使用该程序进行计算并用于发表，那您真的牛批，2024年还能用xTB发文章"
                           "的，务必把doi发我给我长长见识"));
        QCOMPARE(lines[6], QString());
    }

    // Tab goes on to "保存日志" instead of typing a tab into the pane.
    void tab_leaves_the_pane()
    {
        WindowFixture window;
        window.root.show();
        // Keyboard focus can only be observed in an active window, so the test waits for
        // activation before it sends the key.
        QApplication::setActiveWindow(&window.root);
        QVERIFY(QTest::qWaitForWindowActive(&window.root));
        auto *pane = window.widget<QPlainTextEdit>("output_text");
        pane->setFocus();
        QTest::keyClick(pane, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.widget<QPushButton>("save_button"));
        QCOMPARE(window.pane(), QString());
    }

    void flush_of_an_empty_queue_changes_nothing()
    {
        WindowFixture window;
        // The text must overflow the pane, or the scroll bar would clamp the value 3 set below and
        // the comparison would fail for the wrong reason.
        type_into_pane(window, QStringLiteral("kept\n").repeated(200));
        auto *bar = window.widget<QPlainTextEdit>("output_text")->verticalScrollBar();
        bar->setValue(3);
        window.output()->flush();
        QCOMPARE(bar->value(), 3);
        QCOMPARE(window.pane(), QStringLiteral("kept\n").repeated(200));
    }

    void fragments_join_and_pane_scrolls_to_its_end()
    {
        WindowFixture window;
        window.root.resize(900, 700);
        window.root.show();
        type_into_pane(window, QStringLiteral("earlier line\n").repeated(300));
        auto *pane = window.widget<QPlainTextEdit>("output_text");
        // With the cursor at the start, output inserted at the cursor would land above the earlier
        // lines; the check on the pane's ending shows that it is appended instead.
        pane->moveCursor(QTextCursor::Start); // the user's cursor and view at the top
        pane->verticalScrollBar()->setValue(0);

        window.output()->queue(QStringLiteral("no line end, "));
        window.output()->queue(QStringLiteral("continued\n"));
        window.output()->flush();

        QVERIFY(window.pane().endsWith(u"earlier line\nno line end, continued\n"_s));
        QCOMPARE(pane->verticalScrollBar()->value(), pane->verticalScrollBar()->maximum());
        // Rules out the case where nothing overflows, in which value and maximum would both be 0
        // and the line above would prove nothing.
        QVERIFY(pane->verticalScrollBar()->maximum() > 0);
    }

    void many_lines_read_back_exactly_and_survive_an_undo()
    {
        WindowFixture window;
        QString lines;
        for (int i = 0; i < 1000; ++i)
            lines += u"line %1 of the output\n"_s.arg(i);
        // The last line is split across two flushes: "partial" and " end" must come out as one
        // line, with no break added between them.
        window.output()->queue(lines + u"partial"_s);
        window.output()->flush();
        window.output()->queue(u" end\n"_s);
        window.output()->flush();
        const QString expected = lines + u"partial end\n"_s;
        QCOMPARE(window.pane(), expected);

        auto *pane = window.widget<QPlainTextEdit>("output_text");
        pane->undo(); // the program's output is no edit of the user's
        QCOMPARE(window.pane(), expected);

        const QString path = window.folder.filePath(u"many.log"_s);
        window.dialogs.file_answers << path;
        window.save_log();
        // The pane ends in a newline and the log adds another, so a blank line follows the output
        // even before the about text's own leading newline.
        QCOMPARE(read_all(path), (expected + u'\n' + author_info()).toUtf8());
    }

    void save_log_writes_pane_md_input_and_about_text_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("md");
        QTest::addColumn<QByteArray>("expected_before_about");

        // The expected bytes stop where the about text begins. For "line\n" they are the pane plus
        // one newline, "line\n\n"; the text in the MD editor is left out because the task is opt.
        QTest::newRow("one line, not md") << "opt"
                                          << "line\n"
                                          << "ignored" << QByteArray("line\n\n");
        // An empty pane contributes only the added newline, the second newline belongs to the MD
        // heading, and the editor's text loses its surrounding whitespace before one newline
        // closes it. The log is saved although the pane is empty, since there is MD input to keep.
        QTest::newRow("empty pane, md")
            << "md"
            << ""
            << "  $md\n$end\n\n"
            << QByteArray("\n\n--- MD 输入参数 (md.inp) ---\n$md\n$end\n");
        QTest::newRow("text typed by the user") << "sp"
                                                << "typed by hand"
                                                << "" << QByteArray("typed by hand\n");
        QTest::newRow("MD is not md") << "MD"
                                      << "x\n"
                                      << "$md" << QByteArray("x\n\n");
        // The ideographic space is trimmed like an ordinary one, so the heading is followed by an
        // empty line. The section still appears, because the task decides it and not the editor's
        // content.
        QTest::newRow("md with blank editor")
            << "md"
            << "run\n"
            << "\u3000 \n"
            << QByteArray("run\n\n\n--- MD 输入参数 (md.inp) ---\n\n");
    }
    void save_log_writes_pane_md_input_and_about_text()
    {
        QFETCH(QString, task);
        QFETCH(QString, pane);
        QFETCH(QString, md);
        QFETCH(QByteArray, expected_before_about);
        WindowFixture window;
        // The task, the MD text and the pane must be in place before save_log, which is where they
        // are put together.
        window.combo("task_combo")->setCurrentText(task);
        window.widget<QPlainTextEdit>("md_text")->setPlainText(md);
        type_into_pane(window, pane);
        const QString path = window.folder.filePath(QStringLiteral("run.log"));
        window.dialogs.file_answers << path;

        window.save_log();

        QCOMPARE(read_all(path), expected_before_about + author_info().toUtf8());
        QCOMPARE(window.dialogs.file_requests.size(), 1);
        const auto request = window.dialogs.file_requests.constFirst();
        QCOMPARE(request.title, QStringLiteral("保存日志"));
        QCOMPARE(request.filters,
            (QStringList{QStringLiteral("Log Files (*.log)"), QStringLiteral("所有文件 (*.*)")}));
        QCOMPARE(request.default_suffix, QStringLiteral(".log"));
        QCOMPARE(window.dialogs.boxes.size(), 1);
        QCOMPARE(window.dialogs.boxes.constFirst().kind, Dialogs::Box::Information);
        QCOMPARE(window.dialogs.boxes.constFirst().title, QStringLiteral("Success"));
        QCOMPARE(window.dialogs.boxes.constFirst().text, u"日志已保存到 "_s + path);
        QCOMPARE(window.pane(), pane); // saving adds nothing to the pane
    }

    void blank_log_is_refused_without_a_dialog_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces and newlines") << "  \n\n   \n";
        // U+3000 and the tab count as blank too, so a pane that merely looks empty is refused.
        QTest::newRow("ideographic space") << "\u3000\t\u3000\n";
    }
    void blank_log_is_refused_without_a_dialog()
    {
        QFETCH(QString, pane);
        WindowFixture window;
        type_into_pane(window, pane);
        window.save_log();
        // The refusal comes before the file dialog, which is why no file answer is scripted here.
        QCOMPARE(window.dialogs.file_requests.size(), 0);
        QCOMPARE(window.dialogs.boxes.size(), 1);
        QCOMPARE(window.dialogs.boxes.constFirst().kind, Dialogs::Box::Warning);
        QCOMPARE(window.dialogs.boxes.constFirst().title, QStringLiteral("提示"));
        QCOMPARE(window.dialogs.boxes.constFirst().text, QStringLiteral("不写点什么再保存吗？"));
    }

    void cancelled_save_leaves_no_trace()
    {
        WindowFixture window;
        type_into_pane(window, QStringLiteral("result\n"));
        // An empty path stands for the user cancelling the file dialog: the request is recorded,
        // but neither a box nor a pane line follows.
        window.dialogs.file_answers << QString();
        window.save_log();
        QCOMPARE(window.dialogs.file_requests.size(), 1);
        QVERIFY(window.dialogs.boxes.isEmpty());
        QCOMPARE(window.pane(), QStringLiteral("result\n"));
    }

    void unwritable_path_shows_box_then_pane_line()
    {
        WindowFixture window;
        type_into_pane(window, QStringLiteral("result\n"));
        // The parent folders do not exist, so the log cannot be created there.
        window.dialogs.file_answers
            << window.folder.filePath(QStringLiteral("missing/dir/run.log"));
        window.save_log();

        QCOMPARE(window.dialogs.boxes.size(), 1);
        const auto box = window.dialogs.boxes.constFirst();
        QCOMPARE(box.kind, Dialogs::Box::Error);
        QCOMPARE(box.title, QStringLiteral("ERROR"));
        QVERIFY(box.text.startsWith(u"保存日志失败：\n"_s));
        // The wording of the reason depends on the system, so it is taken from the box and then
        // expected unchanged in the pane, where it follows the colon directly instead of a line
        // break.
        const QString reason = box.text.mid(QStringLiteral("保存日志失败：\n").size());
        QVERIFY(!reason.isEmpty());
        QCOMPARE(box.pane_at_that_moment, QStringLiteral("result\n")); // the box came first
        QCOMPARE(window.pane(), u"result\nERROR: 保存日志失败："_s + reason + u'\n');
    }

#ifdef Q_OS_UNIX
    // A full disk, as a file-size limit: the write comes up short after 4,096 bytes.
    void a_log_cut_short_is_not_claimed_and_the_earlier_one_stays()
    {
        // The log to be written is over 20,000 bytes, far above the limit, while the earlier log
        // is written before the limit applies.
        WindowFixture window;
        const QString path = window.folder.filePath(u"run.log"_s);
        QVERIFY(write_file(path, "the earlier log\n"));
        type_into_pane(window, QString(20000, u'x') + u'\n');
        window.dialogs.file_answers << path;

        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        small.rlim_cur = 4096;
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that the program can report. It has to be in force before the
        // limit is.
        const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // No assertion stands between setting the limit and restoring it: a failing one returns
        // from the test at once and would leave the limit on for the tests that follow.
        window.save_log();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The handler comes back only after the limit is lifted, so no write can meet the default
        // action while the limit is low.
        std::signal(SIGXFSZ, previous_handler);

        QCOMPARE(window.dialogs.boxes.size(), 1);
        QCOMPARE(window.dialogs.boxes.constFirst().title, u"ERROR"_s);
        QVERIFY(window.dialogs.boxes.constFirst().text.startsWith(u"保存日志失败：\n"_s));
        QVERIFY(window.pane().contains(u"\nERROR: 保存日志失败："_s));
        QCOMPARE(read_all(path), QByteArray("the earlier log\n"));
        // The pattern also matches names that merely begin with run.log, so a partly written
        // temporary file left beside the log would show up here.
        QCOMPARE(QDir(window.folder.path()).entryList({u"run.log*"_s}, QDir::Files),
            QStringList{u"run.log"_s});
    }
#endif
};

VELQUIN_TEST(TestOutputLog)
#include "test_output_log.moc"
