/*
 * Drives the ways a structure file becomes the window's selection (mouse, keyboard, dialog, drop,
 * command line) and the conversion that starts when a selected file is run. A test first queues
 * the dialog's answers in file_answers, then triggers the input, then compares input().path(), the
 * text of file_label, the output pane and the recorded boxes, which have to agree. make_paths
 * writes the files into the fixture's own folder, and drop_on and run_and_wait stand in for the
 * user's longer actions. A function ending in _data supplies the rows with which the function of
 * the same name is run.
 */
#include "support/fake_program.h"
#include "support/files.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Sends a drop of `urls` to `target` as the platform would deliver it.
bool drop_on(QWidget *target, const QList<QUrl> &urls, QPointF inside = QPointF(2, 2))
{
    // The events keep a pointer to this object and do not own it, so it has to outlive both of
    // them.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    // A widget that refuses the enter event gets no drop from the platform, so none is sent here
    // either. False can therefore mean a refusal at the enter or at the drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// QUrl::fromLocalFile adds the file scheme and copes with blanks, so "my data/my mol.pdb" survives
// the trip through the mime data. An empty list gives an empty list.
QList<QUrl> files(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// Makes `names` under `folder`: a name ending in '/' a folder, one beginning "missing" nothing,
// any other a small file. Returns their paths, without the folders' '/'.
QStringList make_paths(const QString &folder, const QStringList &names)
{
    QStringList paths;
    // The name is a copy, because the '/' that marks a folder is cut off below.
    for (QString name : names) {
        const bool is_folder = name.endsWith(u'/');
        if (is_folder)
            name.chop(1);
        // QDir::filePath returns an absolute name unchanged. So both "water.xyz" and a full path
        // already inside the folder can be passed in.
        const QString path = QDir(folder).filePath(name);
        // The parent is made for a missing name too, so "missing.pdb" fails because the file is
        // absent and not because its folder is.
        QDir().mkpath(QFileInfo(path).path());
        if (is_folder)
            QDir().mkpath(path);
        else if (!name.startsWith(u"missing"_s))
            write_file(path, "3\nwater\nO 0 0 0\nH 0 0.76 -0.47\nH 0 -0.76 -0.47\n");
        // Missing names are returned as well, which lets a test drop a path that does not exist.
        paths << path;
    }
    return paths;
}

// Presses the run button and waits until the calculation has ended.
void run_and_wait(WindowFixture &window)
{
    // click() runs the connected slots before it returns. The state must have left Idle by then,
    // or the wait below would end at once without a calculation having run.
    window.widget<QPushButton>("run_button")->click();
    // On a timeout the macro leaves this helper and not the test that called it, so the caller's
    // next lines still run. A caller that changed PATH relies on this to restore it.
    QTRY_VERIFY_WITH_TIMEOUT(window.velquin->session().state() == RunState::Idle, 60000);
}

} // namespace

// The private slots are the tests, which Qt Test finds through the meta-object. As the class is
// declared in a .cpp file, the .moc file has to be included at the end.
class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    // The point is in the coordinates of the named widget. A press goes to the innermost widget
    // under the pointer, so the frames, the label and the tip are tried separately.
    void a_click_anywhere_in_the_file_area_opens_one_dialog_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QPoint>("where");
        QTest::newRow("title of the area") << "drop_frame" << QPoint(12, 4);
        QTest::newRow("inner frame margin") << "drop_content" << QPoint(2, 2);
        QTest::newRow("label") << "file_label" << QPoint(3, 3);
        QTest::newRow("grey tip") << "tip_label" << QPoint(3, 3);
    }
    void a_click_anywhere_in_the_file_area_opens_one_dialog()
    {
        QFETCH(QString, target);
        QFETCH(QPoint, where);
        WindowFixture window;
        // Showing the window lays out its children, so the small offsets in the rows fall inside
        // widgets of their real size.
        window.root.show();
        const QString water = make_paths(window.folder.path(), {u"water.pdb"_s}).constFirst();
        // The answer is queued before the click, since the dialog is asked for while the click is
        // being handled.
        window.dialogs.file_answers << water;

        QTest::mouseClick(
            window.widget<QWidget>(target.toLatin1().constData()), Qt::LeftButton, {}, where);

        // An event that a child ignores goes on to its parent, so a click on a label could reach
        // several handlers. Exactly one request shows that it was handled once.
        QCOMPARE(window.dialogs.file_requests.size(), 1);
        const auto request = window.dialogs.file_requests.constFirst();
        QCOMPARE(request.title, u"选择分子结构文件"_s);
        // The order matters as well as the content: the combined filter comes first and the one
        // for all files last.
        QCOMPARE(request.filters,
            (QStringList{u"所有支持的格式 (*.xyz *.mol *.mol2 *.pdb)"_s, u"XYZ文件 (*.xyz)"_s,
                u"MOL文件 (*.mol)"_s, u"MOL2文件 (*.mol2)"_s, u"PDB文件 (*.pdb)"_s,
                u"所有文件 (*.*)"_s}));
        QCOMPARE(window.velquin->input().path(), water);
        // The label and the pane show the file name alone, while path() above keeps the full path.
        // The pane's line ends with a newline, so later lines can simply be appended.
        QCOMPARE(window.widget<QLabel>("file_label")->text(), u"已选择文件: water.pdb"_s);
        QCOMPARE(window.pane(), u"已选择文件: water.pdb\n"_s);
    }

    // The area took no focus: without a mouse no file could be chosen at all.
    void the_keyboard_opens_the_dialog_data()
    {
        // The key is stored as an int and turned back into Qt::Key when it is sent. The type in
        // QFETCH has to be the same as the type of the column.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("on_the_area"); // else anywhere in the window
        QTest::newRow("Enter on the area") << int(Qt::Key_Return) << false << true;
        QTest::newRow("keypad Enter on the area") << int(Qt::Key_Enter) << false << true;
        QTest::newRow("Space on the area") << int(Qt::Key_Space) << false << true;
        QTest::newRow("Ctrl+O in the window") << int(Qt::Key_O) << true << false;
    }
    void the_keyboard_opens_the_dialog()
    {
        QFETCH(int, key);
        QFETCH(bool, control);
        QFETCH(bool, on_the_area);
        WindowFixture window;
        window.root.show();
        window.root.activateWindow();
        // Keyboard focus takes effect in an active window, so the test waits for activation before
        // it sets the focus or sends a key.
        QVERIFY(QTest::qWaitForWindowActive(&window.root));
        const QString water = make_paths(window.folder.path(), {u"water.pdb"_s}).constFirst();
        window.dialogs.file_answers << water;
        auto *area = window.widget<QWidget>("drop_frame");
        // setFocus() works whatever the focus policy is, so the key presses alone would not show
        // that a user can reach the area with Tab. This check does.
        QVERIFY(area->focusPolicy() & Qt::TabFocus);
        QWidget *target = area;
        if (!on_the_area) {
            // The focus is put in the output text, away from the area, so Ctrl+O has to work for
            // the window as a whole.
            target = window.widget<QWidget>("output_text");
            target->setFocus();
        } else {
            area->setFocus();
        }

        QTest::keyClick(target, Qt::Key(key), control ? Qt::ControlModifier : Qt::NoModifier);

        QCOMPARE(window.dialogs.file_requests.size(), 1);
        QCOMPARE(window.dialogs.file_requests.constFirst().title, u"选择分子结构文件"_s);
        QCOMPARE(window.velquin->input().path(), water);
    }

    // A key that a button leaves unhandled goes on to the widget around it. The empty request list
    // shows that the file area does not take such a key for its own, and the two presses together
    // count as one page.
    void keys_on_the_draw_button_are_the_buttons()
    {
        WindowFixture window;
        window.root.show();
        window.root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.root));
        auto *button = window.widget<QPushButton>("draw_button");
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(window.dialogs.file_requests.isEmpty());
        QCOMPARE(window.bridge.pages, 1);
    }

    // The same label opens the dialog on a left click, as the "label" row above shows, so it is
    // the button that makes the difference here.
    void a_right_click_opens_nothing()
    {
        WindowFixture window;
        window.root.show();
        QTest::mouseClick(window.widget<QWidget>("file_label"), Qt::RightButton);
        QVERIFY(window.dialogs.file_requests.isEmpty());
    }

    void cancelling_the_dialog_keeps_the_earlier_selection()
    {
        WindowFixture window;
        const QString first = make_paths(window.folder.path(), {u"first.xyz"_s}).constFirst();
        // The two answers are used by the two calls below in this order. The null string is the
        // cancelled dialog.
        window.dialogs.file_answers << first << QString();
        window.velquin->input().open_dialog();
        window.velquin->input().open_dialog();
        QCOMPARE(window.velquin->input().path(), first);
        QCOMPARE(window.widget<QLabel>("file_label")->text(), u"已选择文件: first.xyz"_s);
        // One line, not two: a cancelled dialog writes nothing to the pane and leaves the path and
        // the label as they were.
        QCOMPARE(window.pane(), u"已选择文件: first.xyz\n"_s);
        QVERIFY(window.dialogs.boxes.isEmpty());
    }

    // Choosing a file that is already selected is not skipped as a repeat. The pane gets a second,
    // identical line.
    void selecting_the_same_file_twice_reports_it_twice()
    {
        WindowFixture window;
        const QString a = make_paths(window.folder.path(), {u"a.xyz"_s}).constFirst();
        window.dialogs.file_answers << a << a;
        window.velquin->input().open_dialog();
        window.velquin->input().open_dialog();
        QCOMPARE(window.pane(), u"已选择文件: a.xyz\n已选择文件: a.xyz\n"_s);
    }

    // A row with taken = false keeps the earlier selection. The text file is taken although no
    // filter of the dialog names *.txt, so a drop is not judged by its suffix.
    void drops_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("dropped"); // as make_paths makes them
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("warning"); // %1: the dropped path
        QTest::newRow("nothing") << "file_label" << QStringList{} << false << QString();
        QTest::newRow("one file") << "drop_frame" << QStringList{"mol.pdb"} << true << QString();
        QTest::newRow("blanks in the path")
            << "tip_label" << QStringList{"my data/my mol.pdb"} << true << QString();
        QTest::newRow("a text file")
            << "file_label" << QStringList{"notes.txt"} << true << QString();
        QTest::newRow("a folder") << "drop_content" << QStringList{"folder/"} << false
                                  << u"%1 不是文件，没有选中它。"_s;
        QTest::newRow("a file that is gone") << "drop_frame" << QStringList{"missing.pdb"} << false
                                             << u"文件 %1 不存在，没有选中它。"_s;
    }
    void drops()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, dropped);
        QFETCH(bool, taken);
        QFETCH(QString, warning);
        WindowFixture window;
        // A first selection is made so that a refused drop has something to keep. Without it, an
        // unchanged selection could not be told from a cleared one.
        const QString earlier = make_paths(window.folder.path(), {u"earlier.xyz"_s}).constFirst();
        window.dialogs.file_answers << earlier;
        window.velquin->input().open_dialog();
        const QStringList paths = make_paths(window.folder.filePath(u"data"_s), dropped);
        // The rows are built before the folder exists, so the real path is filled in here. The row
        // without paths has no %1 in its warning and so never reaches constFirst(), which needs a
        // list that is not empty.
        if (warning.contains(u"%1"_s))
            warning = warning.arg(QDir::toNativeSeparators(paths.constFirst()));

        // Taken after the earlier selection wrote its line, so the comparison below covers exactly
        // what the drop adds.
        const QString earlier_pane = window.pane();
        // The empty list is handed straight to take_drop, without any events. In the other rows
        // the drop event has to be accepted even if the path is then turned down, so acceptance
        // alone does not mean that a file was selected.
        if (dropped.isEmpty())
            window.velquin->input().take_drop({}); // no path at all
        else
            QVERIFY(drop_on(window.widget<QWidget>(target.toLatin1().constData()), files(paths)));

        const QString selected = taken ? paths.constFirst() : earlier;
        QCOMPARE(window.velquin->input().path(), selected);
        QCOMPARE(window.widget<QLabel>("file_label")->text(),
            u"已选择文件: "_s + QFileInfo(selected).fileName());
        // For "one file" this gives the line for earlier.xyz and then the line for mol.pdb. For "a
        // folder" it gives the line for earlier.xyz and then the warning with the folder's path,
        // and no selection line.
        QCOMPARE(window.pane(),
            earlier_pane
                + (taken ? u"已选择文件: "_s + QFileInfo(selected).fileName() + u'\n' : QString())
                + (warning.isEmpty() ? QString() : u"警告: "_s + warning + u'\n'));
        QCOMPARE(window.dialogs.boxes.size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty()) {
            const auto box = window.dialogs.boxes.constFirst();
            QCOMPARE(box.kind, Dialogs::Box::Warning);
            QCOMPARE(box.title, u"警告"_s);
            QCOMPARE(box.text, warning);
            QCOMPARE(box.pane_at_that_moment, earlier_pane); // box first, then the line
        }
    }

    // In the arguments %1 is the fixture's folder, while in the pane it is the full path of the
    // missing file. Both are known only once the window fixture exists.
    void files_named_on_the_command_line_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("selected"); // relative to the current folder
        QTest::addColumn<QString>("pane");
        QTest::addColumn<bool>("warned");
        QTest::newRow("none") << QStringList{} << QString() << QString() << false;
        QTest::newRow("absolute path") << QStringList{"%1/data/mol.pdb"} << "data/mol.pdb"
                                       << u"已选择文件: mol.pdb\n"_s << false;
        QTest::newRow("a file that is not there")
            << QStringList{"missing.xyz"} << QString() << u"警告: 文件 %1 不存在，没有选中它。\n"_s
            << true;
        QTest::newRow("name in the current folder")
            << QStringList{"water.xyz"} << "water.xyz" << u"已选择文件: water.xyz\n"_s << false;
        // The expected path has no ".." left in it: sub/../my mol.mol2 has to be reduced to "my
        // mol.mol2" in the current folder, besides being made absolute.
        QTest::newRow("path through ..") << QStringList{"sub/../my mol.mol2"} << "my mol.mol2"
                                         << u"已选择文件: my mol.mol2\n"_s << false;
    }
    void files_named_on_the_command_line()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, selected);
        QFETCH(QString, pane);
        QFETCH(bool, warned);
        WindowFixture window;
        arguments.replaceInStrings(u"%1"_s, window.folder.path());
        // This runs after %1 was replaced, so "%1/data/mol.pdb" is already absolute and make_paths
        // creates it where it says. "missing.xyz" creates no file because of how its name begins.
        make_paths(window.folder.path(), arguments);
        if (pane.contains(u"%1"_s))
            pane = pane.arg(QDir::toNativeSeparators(window.folder.filePath(u"missing.xyz"_s)));
        // The current folder belongs to the whole process. It is put back before the first
        // comparison, because a failed QCOMPARE leaves the function at once and later tests would
        // then run in this folder.
        const QString before = QDir::currentPath();
        QDir::setCurrent(window.folder.path());
        window.velquin->input().take_arguments(arguments);
        QDir::setCurrent(before);

        // The selection is absolute, as the dialog's is, since a run changes the current folder.
        const QString expected = selected.isEmpty()
            ? QString()
            : QDir(window.folder.path()).absoluteFilePath(selected);
        QCOMPARE(window.velquin->input().path(), expected);
        // With nothing selected the label still shows its invitation to click or drop, also after
        // the warning about a missing file.
        QCOMPARE(window.widget<QLabel>("file_label")->text(),
            expected.isEmpty() ? u"点击选择或拖放文件到这里"_s
                               : u"已选择文件: "_s + QFileInfo(expected).fileName());
        QCOMPARE(window.pane(), pane);
        QCOMPARE(window.dialogs.boxes.size(), warned ? 1 : 0);
    }

    // Several files chosen together, whichever way, are a batch; one that cannot be read is
    // left out with the usual line.
    void several_files_are_a_batch_data()
    {
        // The three ways share one set of expectations below, so they must not differ in order,
        // wording or the handling of the missing file.
        QTest::addColumn<QString>("way");
        QTest::newRow("dialog") << u"dialog"_s;
        QTest::newRow("drop") << u"drop"_s;
        QTest::newRow("command line") << u"command line"_s;
    }
    void several_files_are_a_batch()
    {
        QFETCH(QString, way);
        WindowFixture window;
        const QStringList paths
            = make_paths(window.folder.path(), {u"a.pdb"_s, u"b.xyz"_s, u"c.sdf"_s});
        // This file is never created. Four paths are chosen, and three of them are expected to
        // remain.
        const QString gone = window.folder.filePath(u"gone.xyz"_s);
        const QStringList chosen = paths + QStringList{gone};
        if (way == u"dialog"_s) {
            // One entry answers one dialog, so several files picked together are a single string
            // with newlines between the paths. Appending the list itself would queue four separate
            // answers.
            window.dialogs.file_answers << chosen.join(u'\n');
            window.velquin->input().open_dialog();
        } else if (way == u"drop"_s) {
            QVERIFY(drop_on(window.widget<QWidget>("file_label"), files(chosen)));
        } else {
            window.velquin->input().take_arguments(chosen);
        }
        // A batch is found in paths(), in the order chosen, and path() is empty. Code that reads
        // path() alone would see no selection here.
        QCOMPARE(window.velquin->input().paths(), paths);
        QCOMPARE(window.velquin->input().path(), QString());
        QCOMPARE(window.widget<QLabel>("file_label")->text(),
            u"已选择 3 个文件（批量计算）: a.pdb, b.xyz, c.sdf"_s);
        // The warning about the file left out comes before the line that names the batch, and the
        // count of 3 no longer includes that file.
        QCOMPARE(window.pane(),
            u"警告: 文件 %1 不存在，没有选中它。\n已选择 3 个文件（批量计算）: a.pdb, b.xyz, c.sdf\n"_s
                .arg(QDir::toNativeSeparators(gone)));
        // Unlike a single missing file, which gets a warning box in drops(), a file left out of a
        // batch is reported in the pane alone.
        QCOMPARE(window.dialogs.boxes.size(), 0);
    }

    // Two kinds of data are refused: a link to a web address, and plain text that merely looks
    // like a path. Neither changes the selection or writes to the pane.
    void drops_of_anything_but_files_are_refused()
    {
        WindowFixture window;
        QVERIFY(
            !drop_on(window.widget<QWidget>("file_label"), {QUrl(u"https://example.org/x.pdb"_s)}));
        // This event is built by hand because drop_on makes data that holds URLs. The enter event
        // must already be refused, so no drop is sent.
        QMimeData text;
        text.setText(u"/data/mol.pdb"_s);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &text, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.widget<QWidget>("file_label"), &enter);
        QVERIFY(!enter.isAccepted());
        QCOMPARE(window.velquin->input().path(), QString());
        QCOMPARE(window.pane(), QString());
    }

    void a_drop_on_the_draw_button_is_not_taken()
    {
        WindowFixture window;
        // The button gets its real place when the window is laid out. Until then its geometry
        // would not say where it is drawn.
        window.root.show();
        auto *button = window.widget<QWidget>("draw_button");
        // geometry() is relative to the button's parent, so its centre serves as a position in
        // drop_frame as long as the button lies directly in that frame. The path need not exist,
        // since the place alone decides.
        QVERIFY(!drop_on(window.widget<QWidget>("drop_frame"), files({u"/data/mol.pdb"_s}),
            QPointF(button->geometry().center())));
        QCOMPARE(window.velquin->input().path(), QString());
    }

    void conversion_with_obabel_writes_xyz_beside_the_input()
    {
        WindowFixture window;
        // The capital letters matter: the suffix must be recognised in any case, and the base name
        // must keep its own, so MOL.PDB becomes MOL_converted.xyz.
        const QString input = window.folder.filePath(u"MOL.PDB"_s);
        QVERIFY(QFile::copy(fixtures + u"/water.pdb"_s, input));
        window.dialogs.file_answers << input;
        window.velquin->input().open_dialog();
        FakePrograms fake;
        // Only xtb is replaced, by a program that succeeds without doing anything. The conversion
        // before it uses the real obabel.
        fake.add(u"xtb"_s, "exit 0\n");

        run_and_wait(window);

        const QString expected = window.folder.path() + QDir::separator() + u"MOL_converted.xyz"_s;
        QFile xyz(expected);
        QVERIFY(xyz.open(QIODevice::ReadOnly));
        // An XYZ file begins with its number of atoms, which is 3 for water.
        QCOMPARE(xyz.readLine().trimmed(), QByteArray("3"));
        // The selection had already written to the pane, yet the text now starts with the command,
        // so earlier text is cleared in the course of a run. The blank after the path makes sure
        // that the file name ends there.
        QVERIFY(window.pane().startsWith(u"运行命令: xtb "_s + expected + u' '));
        QVERIFY(window.dialogs.boxes.isEmpty());
    }

    void the_window_answers_while_obabel_converts()
    {
        WindowFixture window;
        const QString input = window.folder.filePath(u"slow.pdb"_s);
        QVERIFY(QFile::copy(fixtures + u"/water.pdb"_s, input));
        window.dialogs.file_answers << input;
        window.velquin->input().open_dialog();
        FakePrograms fake;
        // The pause keeps the conversion going while the checks after the click are made, and the
        // failing status then ends the run before xtb is needed.
        fake.add(u"obabel"_s, "sleep 0.5\nexit 1\n");
        auto *button = window.widget<QPushButton>("run_button");

        button->click();

        // No events are processed between the click and these checks. The click has to return
        // while obabel still sleeps, with the status, the pane and the button already changed.
        QCOMPARE(window.status(), u"正在转换文件格式..."_s);
        QVERIFY(window.pane().endsWith(u"正在转换文件格式...\n"_s));
        QVERIFY(!button->isEnabled()); // a second press would start a second conversion
        // The wait processes events, through which the end of obabel is noticed. Its default limit
        // of five seconds leaves ample room for a pause of half a second.
        QTRY_VERIFY(button->isEnabled());
        QCOMPARE(window.status(), u"转换失败"_s);
        QCOMPARE(button->text(), u"运行计算"_s);
    }

    // In the first row obabel ends with status 0 although it converted nothing, so the exit status
    // alone cannot decide success. The empty part in the second row matches any description, which
    // leaves only the check that there is one.
    void conversion_failures_are_reported_line_then_box_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("obabel_on_path");
        QTest::addColumn<QString>("description_part");
        QTest::newRow("unreadable content, status 0") << "garbage\n"
                                                      << true << "0 molecules converted";
        QTest::newRow("obabel missing") << "irrelevant" << false << "";
    }
    void conversion_failures_are_reported_line_then_box()
    {
        QFETCH(QString, content);
        QFETCH(bool, obabel_on_path);
        QFETCH(QString, description_part);
        WindowFixture window;
        const QString input = window.folder.filePath(u"broken.pdb"_s);
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
        file.close();
        window.dialogs.file_answers << input;
        window.velquin->input().open_dialog();
        // PATH is changed after the window was built, because a window that finds no obabel when
        // it starts has no widgets to press. The fixture's folder holds no programs, so the later
        // search finds nothing.
        const QByteArray saved_path = qgetenv("PATH");
        if (!obabel_on_path)
            qputenv("PATH", window.folder.path().toLocal8Bit());

        run_and_wait(window);
        // Restored before the first check, since a check that fails leaves the function and would
        // pass the changed PATH on to later tests.
        qputenv("PATH", saved_path);

        const QString failure_line = u"ERROR: 文件格式转换失败: "_s;
        const qsizetype at = window.pane().indexOf(failure_line);
        // Greater than 0, not just found: other text has to stand before the failure line. A
        // missing line gives -1.
        QVERIFY(at > 0);
        QVERIFY(window.pane().endsWith(u'\n'));
        // Takes all that follows the prefix and drops the final newline. From "ERROR: 文件格式转换失败: X"
        // and a newline, X is left.
        const QString description = window.pane().mid(at + failure_line.size()).chopped(1);
        QVERIFY(!description.isEmpty());
        QVERIFY2(description.contains(description_part), qPrintable(description));
        QCOMPARE(window.dialogs.boxes.size(), 1);
        const auto box = window.dialogs.boxes.constFirst();
        QCOMPARE(box.kind, Dialogs::Box::Error);
        QCOMPARE(box.title, u"ERROR"_s);
        // The box carries the same description as the pane, but has a newline after the colon
        // where the pane has a blank.
        QCOMPARE(box.text, u"文件格式转换失败:\n"_s + description);
        QCOMPARE(box.pane_at_that_moment, window.pane()); // the line came before the box
        QCOMPARE(window.status(), u"转换失败"_s);
    }
};

VELQUIN_TEST(TestSelection)
#include "test_selection.moc"
