/*
 * Drives the whole window and checks what a write to the task box does to the MD panel, the MD
 * text and the message pane. Each pick from the list and each typed character adds one message to
 * the pane, so the pane's text shows how many writes there were and in what order. Steps are plain
 * strings which the test reads and carries out one by one, with real clicks and keys where a user
 * would act.
 */
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/md_default.h"

#include <QAbstractItemView>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

const QString md_loaded = u"已加载md.inp\n您可以在下方编辑MD参数。\n"_s;
const QString not_md = u"非MD任务已选择。\n"_s;

// Picks an entry from the open list with the mouse, as a user does.
void pick(QComboBox *combo, const QString &text)
{
    // A QVERIFY that fails here leaves only this function; the test is marked as failed but its
    // remaining steps still run.
    const int index = combo->findText(text);
    QVERIFY(index >= 0);
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QTRY_VERIFY(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
        view->visualRect(view->model()->index(index, 0)).center());
    // The list has to be closed before the next step opens it or types.
    QTRY_VERIFY(!view->isVisible());
}

} // namespace

class TestTask : public QObject
{
    Q_OBJECT

private slots:
    void default_md_input_is_exact()
    {
        const QString text = default_md_input();
        // Counts UTF-16 units, so a full-width mark counts as one; eleven line ends with $end last
        // make eleven whole lines.
        QCOMPARE(text.size(), 380);
        QCOMPARE(text.count(u'\n'), 11);
        QVERIFY(text.endsWith(u"$end\n"_s));
        QVERIFY(text.contains(
            u"shake= 2 # whether to constrain the bond length；0-no，1-hydrogen，2-all\n"_s));
    }

    void writes_of_the_task_data()
    {
        // Steps: "pick X" chooses X from the list, "type X" types X at the end of the text,
        // "empty" clears the text as a program would (no write), "edit md" changes the MD text.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("panel_shown");
        QTest::addColumn<QString>("md_text");
        QTest::addColumn<QString>("pane");
        const QString md = default_md_input();
        QTest::newRow("pick md") << QStringList{"pick md"} << true << md << md_loaded;
        QTest::newRow("pick md again after an edit")
            << QStringList{"pick md", "edit md", "pick md"} << true << md << md_loaded + md_loaded;
        // Coming back to md loads the default text again, so the edit is lost.
        QTest::newRow("md, opt, md") << QStringList{"pick md", "edit md", "pick opt", "pick md"}
                                     << true << md << md_loaded + not_md + md_loaded;
        // The box holds "m" after the first key, which is not md yet: one message for each key.
        QTest::newRow("type md into an empty box")
            << QStringList{"empty", "type md"} << true << md << not_md + md_loaded;
        QTest::newRow("type MD") << QStringList{"empty", "type MD"} << false << QString()
                                 << not_md + not_md;
        QTest::newRow("pick opt while opt")
            << QStringList{"pick opt"} << false << QString() << not_md;
        // With the blank the text is no longer exactly md: the panel goes, but its text stays as
        // it was loaded.
        QTest::newRow("md then a blank after it")
            << QStringList{"pick md", "type  "} << false << md << md_loaded + not_md;
    }
    void writes_of_the_task()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, panel_shown);
        QFETCH(QString, md_text);
        QFETCH(QString, pane);
        WindowFixture window;
        window.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.root));
        QComboBox *task = window.combo("task_combo");
        auto *editor = window.widget<QPlainTextEdit>("md_text");

        for (const QString &step : std::as_const(steps)) {
            // Takes all after the first space, so "type  " with its two spaces types one blank.
            const QString argument = step.section(u' ', 1);
            if (step.startsWith(u"pick "_s)) {
                pick(task, argument);
            } else if (step.startsWith(u"type "_s)) {
                // Moves the cursor without selecting, or the typed text would replace the old.
                task->lineEdit()->end(false);
                QTest::keyClicks(task->lineEdit(), argument);
            } else if (step == u"empty"_s) {
                task->lineEdit()->clear();
            } else if (step == u"edit md"_s) {
                editor->setPlainText(u"my own input"_s);
            }
        }

        QCOMPARE(!window.widget<QWidget>("md_frame")->isHidden(), panel_shown);
        QCOMPARE(editor->toPlainText(), md_text);
        QCOMPARE(window.pane(), pane);
    }

    void return_in_the_task_box_is_no_write()
    {
        WindowFixture window;
        QTest::keyClick(window.combo("task_combo")->lineEdit(), Qt::Key_Return);
        QCOMPARE(window.pane(), QString());
    }

    void md_panel_appears_under_the_button_row()
    {
        WindowFixture window;
        window.root.resize(900, 700);
        window.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.root));
        pick(window.combo("task_combo"), u"md"_s);
        auto *md_frame = window.widget<QWidget>("md_frame");
        QTRY_VERIFY(md_frame->isVisible());
        auto *run_button = window.widget<QWidget>("run_button");
        // Both places are taken in the window's coordinates, as the two widgets may have different
        // parents.
        QVERIFY(md_frame->mapTo(&window.root, QPoint()).y()
            > run_button->mapTo(&window.root, QPoint(0, run_button->height())).y());
    }
};

VELQUIN_TEST(TestTask)
#include "test_task.moc"
