/*
 * Checks what the window holds once it has been built: default values, choice lists, accessible
 * names, the programs found on PATH and the molecules folder. All of this is settled while Velquin
 * is constructed, so PATH, the folders and any blocking files have to be prepared before that. If
 * a program or the folder cannot be had, an error box is recorded, ready() is false and the root
 * has no widgets. Two tests that need folders of their own build Velquin directly, and the others
 * go through WindowFixture.
 */
#include "drawing/drawing_server.h"
#include "support/files.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/drawing_launcher.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// Runs the body with PATH holding only a folder with the named programs in it.
class SearchPath
{
public:
    // The old value is read in the initialiser list, before the body replaces it.
    explicit SearchPath(const QStringList &programs)
        : m_saved(qgetenv("PATH"))
    {
        for (const QString &program : programs) {
            QFile file(m_dir.filePath(program));
            file.open(QIODevice::WriteOnly);
            file.write("#!/bin/sh\n");
            file.close();
            // A search along PATH passes over files that cannot be executed, so this permission is
            // what makes the program count as found. The script itself does nothing.
            file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        // PATH is replaced and not extended, so an xtb or obabel installed on the machine cannot
        // be found by accident.
        qputenv("PATH", m_dir.path().toLocal8Bit());
    }
    // The body runs before m_dir is destroyed, so PATH is restored before the temporary folder is
    // deleted. Objects like this one are declared before the window, to be in force while it is
    // built.
    ~SearchPath() { qputenv("PATH", m_saved); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void fresh_start_shows_defaults()
    {
        WindowFixture window;
        // Comes first because a window that is not ready has no widgets for the checks below to
        // look up.
        QVERIFY(window.velquin->ready());
        QCOMPARE(window.root.windowTitle(), QStringLiteral("Velquin"));
        QCOMPARE(window.combo("method_combo")->currentText(), QStringLiteral("gfn2-xtb"));
        QCOMPARE(window.combo("task_combo")->currentText(), QStringLiteral("opt"));
        QCOMPARE(window.widget<QLineEdit>("charge_entry")->text(), QStringLiteral("0"));
        QCOMPARE(window.widget<QLineEdit>("spin_entry")->text(), QStringLiteral("1"));
        QCOMPARE(window.combo("solvent_combo")->currentText(), QStringLiteral("none"));
        QCOMPARE(window.combo("convergence_combo")->currentText(), QStringLiteral("normal"));
        QVERIFY(!window.widget<QCheckBox>("molden_check")->isChecked());
        QCOMPARE(window.combo("export_combo")->currentText(), QStringLiteral("xyz"));
        QCOMPARE(window.widget<QLineEdit>("custom_entry")->text(), QString());
        QCOMPARE(window.widget<QPushButton>("run_button")->text(), QStringLiteral("运行计算"));
        QCOMPARE(window.status(), QStringLiteral("等待任务..."));
        QCOMPARE(window.widget<QLabel>("file_label")->text(),
            QStringLiteral("点击选择或拖放文件到这里"));
        // isVisible() would be false for any child of a window that has not been shown. For a
        // child, isHidden() tells that it was hidden on purpose.
        QVERIFY(window.widget<QWidget>("md_frame")->isHidden());
        QCOMPARE(window.widget<QPlainTextEdit>("md_text")->toPlainText(), QString());
        // An empty pane and no boxes: a start without trouble reports nothing.
        QCOMPARE(window.pane(), QString());
        QVERIFY(window.dialogs.boxes.isEmpty());
        QVERIFY(QDir(window.folder.filePath(QStringLiteral("molecules"))).exists());
    }

    // The order is part of the expectation, since the lists are compared item by item and a
    // rearranged list fails.
    void choice_lists_are_offered_in_order_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("method") << "method_combo"
                                << QStringList{"gfn0-xtb", "gfn1-xtb", "gfn2-xtb", "gfnff"};
        QTest::newRow("task") << "task_combo" << QStringList{"opt", "hess", "ohess", "sp", "md"};
        QTest::newRow("solvent") << "solvent_combo"
                                 << QStringList{
                                        "none", "water", "methanol", "ethanol", "acetone", "dmso"};
        QTest::newRow("convergence")
            << "convergence_combo"
            << QStringList{"crude", "sloppy", "normal", "tight", "vtight", "extreme"};
        QTest::newRow("export") << "export_combo"
                                << QStringList{"xyz", "mol", "mol2", "sdf", "gjf", "com"};
    }
    void choice_lists_are_offered_in_order()
    {
        QFETCH(QString, combo);
        QFETCH(QStringList, choices);
        WindowFixture window;
        QComboBox *box = window.combo(combo.toLatin1().constData());
        QStringList offered;
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        QCOMPARE(offered, choices);
        // An editable box lets the user type a value that is not in the list, which the next test
        // relies on.
        QVERIFY(box->isEditable());
    }

    void typed_values_outside_the_list_are_kept()
    {
        WindowFixture window;
        QComboBox *method = window.combo("method_combo");
        // Selecting the old text makes the typed letters replace "gfn2-xtb" instead of being added
        // to it.
        method->lineEdit()->selectAll();
        // All four entries begin with "gfn", so the typed text must also survive the completion
        // that an editable box offers.
        QTest::keyClicks(method->lineEdit(), QStringLiteral("gfn3"));
        QTest::keyClick(method->lineEdit(), Qt::Key_Return);
        QCOMPARE(method->currentText(), QStringLiteral("gfn3"));
        // By default Return adds the typed text of an editable box to its list. The count of 4,
        // the entries it started with, shows that this does not happen here.
        QCOMPARE(method->count(), 4);
    }

    // The expected texts include the colon of the visible labels. The last row has none.
    void editors_carry_their_labels_for_assistive_technology_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("label");
        QTest::newRow("method") << "method_combo" << QStringLiteral("计算级别:");
        QTest::newRow("task") << "task_combo" << QStringLiteral("计算任务:");
        QTest::newRow("charge") << "charge_entry" << QStringLiteral("电荷:");
        QTest::newRow("spin") << "spin_entry" << QStringLiteral("自旋多重度:");
        QTest::newRow("solvent") << "solvent_combo" << QStringLiteral("溶剂:");
        QTest::newRow("convergence")
            << "convergence_combo" << QStringLiteral("收敛标准(opt&ohess):");
        QTest::newRow("export") << "export_combo" << QStringLiteral("导出格式:");
        QTest::newRow("custom") << "custom_entry" << QStringLiteral("自定义参数:");
        QTest::newRow("md") << "md_text" << QStringLiteral("MD 输入参数");
    }
    void editors_carry_their_labels_for_assistive_technology()
    {
        QFETCH(QString, editor);
        QFETCH(QString, label);
        WindowFixture window;
        // Looked up as a plain QWidget because the rows mix combo boxes, line edits and a text
        // field, and the accessible texts belong to the base class.
        QWidget *widget = window.widget<QWidget>(editor.toLatin1().constData());
        QCOMPARE(widget->accessibleName(), label);
        QCOMPARE(widget->accessibleDescription(), label);
        // The output pane has a name that does not depend on the row, so it is checked again with
        // every row.
        QCOMPARE(
            window.widget<QWidget>("output_text")->accessibleName(), QStringLiteral("计算输出"));
    }

    // With both programs missing there are two boxes, xtb before obabel: the first failure does
    // not stop the search for the second program.
    void missing_programs_are_reported_in_order_data()
    {
        QTest::addColumn<QStringList>("on_path");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("both missing") << QStringList{}
                                      << QStringList{"未找到 xtb。要不要试一下set.bat？",
                                             "未找到 obabel。要不要试一下set.bat？"};
        QTest::newRow("obabel missing")
            << QStringList{"xtb"} << QStringList{"未找到 obabel。要不要试一下set.bat？"};
        QTest::newRow("xtb missing")
            << QStringList{"obabel"} << QStringList{"未找到 xtb。要不要试一下set.bat？"};
        QTest::newRow("both found") << QStringList{"xtb", "obabel"} << QStringList{};
    }
    void missing_programs_are_reported_in_order()
    {
        QFETCH(QStringList, on_path);
        QFETCH(QStringList, boxes);
        // Must stand before the window, which looks for the programs while it is built. Being
        // declared first, it is also destroyed last, so PATH stays changed for the whole life of
        // the window.
        const SearchPath path(on_path);
        WindowFixture window;

        QStringList shown;
        for (const auto &box : std::as_const(window.dialogs.boxes)) {
            QCOMPARE(box.kind, Dialogs::Box::Error);
            QCOMPARE(box.title, QStringLiteral("ERROR"));
            shown << box.text;
        }
        // Comparing the whole lists checks the number of boxes, their texts and their order at
        // once.
        QCOMPARE(shown, boxes);
        // Ready exactly when no box was shown: one missing program is enough to prevent it.
        QCOMPARE(window.velquin->ready(), boxes.isEmpty());
        // No widget is built once a program is missing, but the folder exists all the same.
        QCOMPARE(window.root.findChild<QWidget *>() != nullptr, boxes.isEmpty());
        QVERIFY(QDir(window.folder.filePath(QStringLiteral("molecules"))).exists());
    }

    // The folder beside the program is preferred, and the one under the user's data is used when
    // the first cannot be made.
    void molecules_folder_is_the_one_the_server_uses_data()
    {
        QTest::addColumn<bool>("program_folder_blocked");
        QTest::addColumn<QString>("expected"); // under the test's folders
        QTest::newRow("program folder writable") << false << "program/molecules";
        QTest::newRow("program folder blocked") << true << "data/velquin/molecules";
    }
    void molecules_folder_is_the_one_the_server_uses()
    {
        QFETCH(bool, program_folder_blocked);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        const QDir top(folder.path());
        // Only the program's folder is made here. In the blocked row data/velquin does not exist
        // yet, so Velquin has to create the parents of its molecules folder too.
        top.mkpath(u"program"_s);
        // A file with the name of the folder makes its creation fail, and does so even for a user
        // who may write anywhere.
        if (program_folder_blocked)
            QVERIFY(write_file(top.filePath(u"program/molecules"_s), "a file, not a folder"));
        const ProgramFolders folders{top.filePath(u"program"_s), top.filePath(u"data/velquin"_s)};
        ScriptedDialogs dialogs;
        RecordingBridge bridge;
        // Local objects are destroyed in reverse order, so velquin goes before the root, the
        // bridge and the dialogs it was given.
        QWidget root;
        Velquin velquin(&root, dialogs, bridge, folders);

        QVERIFY(velquin.ready());
        QCOMPARE(velquin.work_dir(), top.filePath(expected));
        QVERIFY(QFileInfo(velquin.work_dir()).isDir());
        // Launching makes the bridge record the folders it is given, so the server's side can be
        // worked out without starting a server.
        root.findChild<DrawingLauncher *>()->launch();
        QCOMPARE(bridge.servers, QList{folders});
        // The server derives its folder from the same pair by its own call. If the two results
        // differed, the window and the drawing page would work in different folders.
        QCOMPARE(drawing_settings(bridge.servers.constFirst()).work_dir, velquin.work_dir());
    }

    void a_molecules_folder_that_cannot_be_had_is_named_in_the_error()
    {
        QTemporaryDir folder;
        const QDir top(folder.path());
        top.mkpath(u"program"_s);
        top.mkpath(u"data"_s);
        // Files where the folders should be, in the program's folder and in the user's.
        QVERIFY(write_file(top.filePath(u"program/molecules"_s), "a file, not a folder"));
        // With this second file the fallback fails as well, so no folder is left to use.
        QVERIFY(write_file(top.filePath(u"data/molecules"_s), "a file, not a folder"));
        ScriptedDialogs dialogs;
        RecordingBridge bridge;
        QWidget root;
        const Velquin velquin(
            &root, dialogs, bridge, {top.filePath(u"program"_s), top.filePath(u"data"_s)});

        QVERIFY(!velquin.ready());
        // One box in all: the first folder's failure is not reported by itself, and the text below
        // names the second folder, the last one tried.
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.constFirst().title, QStringLiteral("ERROR"));
        QCOMPARE(dialogs.boxes.constFirst().text,
            u"无法创建文件夹 "_s + QDir::toNativeSeparators(top.filePath(u"data/molecules"_s))
                + u"。请确认可以写入这个文件夹。"_s);
        QVERIFY(root.findChild<QWidget *>() == nullptr);
    }

    void the_window_carries_velquins_icon()
    {
        WindowFixture window;
        // An icon made from a missing file need not be null itself, so a pixmap is asked for,
        // which is null if there is no image to draw.
        QVERIFY(!window.root.windowIcon().pixmap(64).isNull());
    }
};

VELQUIN_TEST(TestStartup)
#include "test_startup.moc"
