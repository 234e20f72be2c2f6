#include "support/fake_program.h"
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
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QList<QUrl> files(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// Presses the run button and waits until the calculation has ended.
void run_and_wait(WindowFixture &window)
{
    window.widget<QPushButton>("run_button")->click();
    QTRY_VERIFY_WITH_TIMEOUT(window.velquin->session().state() == RunState::Idle, 60000);
}

} // namespace

class TestSelection : public QObject
{
    Q_OBJECT

private slots:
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
        window.root.show();
        window.dialogs.file_answers << u"/data/water.pdb"_s;

        QTest::mouseClick(
            window.widget<QWidget>(target.toLatin1().constData()), Qt::LeftButton, {}, where);

        QCOMPARE(window.dialogs.file_requests.size(), 1);
        const auto request = window.dialogs.file_requests.constFirst();
        QCOMPARE(request.title, u"选择分子结构文件"_s);
        QCOMPARE(request.filters,
            (QStringList{u"所有支持的格式 (*.xyz *.mol *.mol2 *.pdb)"_s, u"XYZ文件 (*.xyz)"_s,
                u"MOL文件 (*.mol)"_s, u"MOL2文件 (*.mol2)"_s, u"PDB文件 (*.pdb)"_s,
                u"所有文件 (*.*)"_s}));
        QCOMPARE(window.velquin->input().path(), u"/data/water.pdb"_s);
        QCOMPARE(window.widget<QLabel>("file_label")->text(), u"已选择文件: water.pdb"_s);
        QCOMPARE(window.pane(), u"已选择文件: water.pdb\n"_s);
    }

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
        window.dialogs.file_answers << u"/data/first.xyz"_s << QString();
        window.velquin->input().open_dialog();
        window.velquin->input().open_dialog();
        QCOMPARE(window.velquin->input().path(), u"/data/first.xyz"_s);
        QCOMPARE(window.widget<QLabel>("file_label")->text(), u"已选择文件: first.xyz"_s);
        QCOMPARE(window.pane(), u"已选择文件: first.xyz\n"_s);
        QVERIFY(window.dialogs.boxes.isEmpty());
    }

    void selecting_the_same_file_twice_reports_it_twice()
    {
        WindowFixture window;
        window.dialogs.file_answers << u"/data/a.xyz"_s << u"/data/a.xyz"_s;
        window.velquin->input().open_dialog();
        window.velquin->input().open_dialog();
        QCOMPARE(window.pane(), u"已选择文件: a.xyz\n已选择文件: a.xyz\n"_s);
    }

    void drops_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<bool>("warned");
        const QString earlier = u"/data/earlier.xyz"_s;
        const QString earlier_line = u"已选择文件: earlier.xyz\n"_s;
        QTest::newRow("nothing") << "file_label" << QStringList{} << earlier << earlier_line
                                 << false;
        QTest::newRow("one file") << "drop_frame" << QStringList{"/data/mol.pdb"} << "/data/mol.pdb"
                                  << earlier_line + u"已选择文件: mol.pdb\n"_s << false;
        QTest::newRow("blanks in the path")
            << "tip_label" << QStringList{"/my data/my mol.pdb"} << "/my data/my mol.pdb"
            << earlier_line + u"已选择文件: my mol.pdb\n"_s << false;
        QTest::newRow("a folder") << "drop_content" << QStringList{"/data/folder"} << "/data/folder"
                                  << earlier_line + u"已选择文件: folder\n"_s << false;
        QTest::newRow("a text file")
            << "file_label" << QStringList{"/data/notes.txt"} << "/data/notes.txt"
            << earlier_line + u"已选择文件: notes.txt\n"_s << false;
        QTest::newRow("two files")
            << "file_label" << QStringList{"/data/a.pdb", "/data/b.pdb"} << earlier
            << earlier_line + u"警告: 一次只能算一个啦\n"_s << true;
    }
    void drops()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, dropped);
        QFETCH(QString, selected);
        QFETCH(QString, pane);
        QFETCH(bool, warned);
        WindowFixture window;
        window.dialogs.file_answers << u"/data/earlier.xyz"_s;
        window.velquin->input().open_dialog();

        const QString earlier_pane = window.pane();
        if (dropped.isEmpty())
            window.velquin->input().take_drop({}); // no path at all
        else
            QVERIFY(drop_on(window.widget<QWidget>(target.toLatin1().constData()), files(dropped)));

        QCOMPARE(window.velquin->input().path(), selected);
        QCOMPARE(window.widget<QLabel>("file_label")->text(),
            u"已选择文件: "_s + QFileInfo(selected).fileName());
        QCOMPARE(window.pane(), pane);
        QCOMPARE(window.dialogs.boxes.size(), warned ? 1 : 0);
        if (warned) {
            const auto box = window.dialogs.boxes.constFirst();
            QCOMPARE(box.kind, Dialogs::Box::Warning);
            QCOMPARE(box.title, u"警告"_s);
            QCOMPARE(box.text, u"一次只能算一个啦"_s);
            QCOMPARE(box.pane_at_that_moment, earlier_pane); // box first, then the line
        }
    }

    void files_named_on_the_command_line_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("selected"); // relative to the current folder
        QTest::addColumn<QString>("pane");
        QTest::addColumn<bool>("warned");
        QTest::newRow("none") << QStringList{} << QString() << QString() << false;
        QTest::newRow("absolute path") << QStringList{"/data/mol.pdb"} << "/data/mol.pdb"
                                       << u"已选择文件: mol.pdb\n"_s << false;
        QTest::newRow("name in the current folder")
            << QStringList{"water.xyz"} << "water.xyz" << u"已选择文件: water.xyz\n"_s << false;
        QTest::newRow("path through ..") << QStringList{"sub/../my mol.mol2"} << "my mol.mol2"
                                         << u"已选择文件: my mol.mol2\n"_s << false;
        QTest::newRow("two files")
            << QStringList{"a.xyz", "b.xyz"} << QString() << u"警告: 一次只能算一个啦\n"_s << true;
    }
    void files_named_on_the_command_line()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, selected);
        QFETCH(QString, pane);
        QFETCH(bool, warned);
        WindowFixture window;
        const QString before = QDir::currentPath();
        QDir::setCurrent(window.folder.path());
        window.velquin->input().take_arguments(arguments);
        QDir::setCurrent(before);

        // The selection is absolute, as the dialog's is, since a run changes the current folder.
        const QString expected = selected.isEmpty()
            ? QString()
            : QDir(window.folder.path()).absoluteFilePath(selected);
        QCOMPARE(window.velquin->input().path(), expected);
        QCOMPARE(window.widget<QLabel>("file_label")->text(),
            expected.isEmpty() ? u"点击选择或拖放文件到这里"_s
                               : u"已选择文件: "_s + QFileInfo(expected).fileName());
        QCOMPARE(window.pane(), pane);
        QCOMPARE(window.dialogs.boxes.size(), warned ? 1 : 0);
    }

    void drops_of_anything_but_files_are_refused()
    {
        WindowFixture window;
        QVERIFY(
            !drop_on(window.widget<QWidget>("file_label"), {QUrl(u"https://example.org/x.pdb"_s)}));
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
        window.root.show();
        auto *button = window.widget<QWidget>("draw_button");
        QVERIFY(!drop_on(window.widget<QWidget>("drop_frame"), files({u"/data/mol.pdb"_s}),
            QPointF(button->geometry().center())));
        QCOMPARE(window.velquin->input().path(), QString());
    }

    void conversion_with_obabel_writes_xyz_beside_the_input()
    {
        WindowFixture window;
        const QString input = window.folder.filePath(u"MOL.PDB"_s);
        QVERIFY(QFile::copy(fixtures + u"/water.pdb"_s, input));
        window.dialogs.file_answers << input;
        window.velquin->input().open_dialog();
        FakePrograms fake;
        fake.add(u"xtb"_s, "exit 0\n");

        run_and_wait(window);

        const QString expected = window.folder.path() + QDir::separator() + u"MOL_converted.xyz"_s;
        QFile xyz(expected);
        QVERIFY(xyz.open(QIODevice::ReadOnly));
        QCOMPARE(xyz.readLine().trimmed(), QByteArray("3"));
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
        fake.add(u"obabel"_s, "sleep 0.5\nexit 1\n");
        auto *button = window.widget<QPushButton>("run_button");

        button->click();

        QCOMPARE(window.status(), u"正在转换文件格式..."_s);
        QVERIFY(window.pane().endsWith(u"正在转换文件格式...\n"_s));
        QVERIFY(!button->isEnabled()); // a second press would start a second conversion
        QTRY_VERIFY(button->isEnabled());
        QCOMPARE(window.status(), u"转换失败"_s);
        QCOMPARE(button->text(), u"运行计算"_s);
    }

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
        const QByteArray saved_path = qgetenv("PATH");
        if (!obabel_on_path)
            qputenv("PATH", window.folder.path().toLocal8Bit());

        run_and_wait(window);
        qputenv("PATH", saved_path);

        const QString failure_line = u"ERROR: 文件格式转换失败: "_s;
        const qsizetype at = window.pane().indexOf(failure_line);
        QVERIFY(at > 0);
        QVERIFY(window.pane().endsWith(u'\n'));
        const QString description = window.pane().mid(at + failure_line.size()).chopped(1);
        QVERIFY(!description.isEmpty());
        QVERIFY2(description.contains(description_part), qPrintable(description));
        QCOMPARE(window.dialogs.boxes.size(), 1);
        const auto box = window.dialogs.boxes.constFirst();
        QCOMPARE(box.kind, Dialogs::Box::Error);
        QCOMPARE(box.title, u"ERROR"_s);
        QCOMPARE(box.text, u"文件格式转换失败:\n"_s + description);
        QCOMPARE(box.pane_at_that_moment, window.pane()); // the line came before the box
        QCOMPARE(window.status(), u"转换失败"_s);
    }
};

VELQUIN_TEST(TestSelection)
#include "test_selection.moc"
