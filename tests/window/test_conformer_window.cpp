// A conformer search through the window, with the real obabel and xtb: generated, optimised as
// a batch, ranked on the page "构象", exported, and brought back from the history.
#include "chem/xyz.h"
#include "support/fake_program.h"
#include "support/files.h"
#include "support/pids.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/history_view.h"
#include "window/structure_view.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Reads the cells from the top row down, so the list keeps the rank order. Every cell in the
// column needs an item, because its text is taken without a null check.
QStringList conformer_column(QTableWidget *table, int column)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << table->item(row, column)->text();
    return cells;
}

// RunPress and StopPress are kept apart because one clicks the run button and the other goes
// through the fixture's press_stop().
enum class SearchAction { RunPress, StopPress, SearchPress, OfferPress, Drop, Close };

} // namespace

// The first two tests let a search run to its end and check what it leaves in the table, on disk
// and in the pane. The third holds the generation step open with a wrapper script, so that an
// action is sure to fall within it.
class TestConformerWindow : public QObject
{
    Q_OBJECT

private slots:
    void a_search_is_ranked_exported_and_kept()
    {
        // Declared outside the inner block because both windows use this folder: the second can
        // find the first one's run only if the folder outlives it.
        QTemporaryDir data;
        const QString butane = data.filePath(u"butane.smi"_s);
        write_file(butane, "CCCC butane\n");
        QString chosen_energies;
        {
            // The block destroys this window before another one opens on the same data.
            WindowFixture window({}, data.path());
            QVERIFY(window.velquin->ready());
            auto *button = window.widget<QPushButton>("conformer_button");
            QVERIFY(!button->isEnabled());
            window.input().take_drop({butane});
            QVERIFY(button->isEnabled());
            window.widget<QSpinBox>("batch_parallel")->setValue(2);
            // Queued before the click, so that the answer is ready when the search asks for its
            // plan.
            window.dialogs.plan_answers << ConformerPlan{};
            button->click();
            QTRY_VERIFY_WITH_TIMEOUT(window.pane().contains(u"构象搜索结束"_s), 120000);
            QCOMPARE(window.dialogs.plan_requests.size(), 1);

            auto *table = window.widget<QTableWidget>("conformer_table");
            QVERIFY(table->rowCount() >= 1);
            const QString summary = window.widget<QLabel>("conformer_summary")->text();
            QVERIFY2(summary.startsWith(u"生成 "_s), qPrintable(summary));
            QCOMPARE(table->item(0, 2)->text(), u"0.00"_s);
            // Each energy is the one xtb wrote above that conformer's optimised structure, and
            // the weights add up to 100 %.
            double weights = 0;
            // The batch folder stands beside the input and takes its base name: butane.smi gives
            // butane_conformers.
            QDir folder(QFileInfo(butane).absolutePath() + u"/butane_conformers"_s);
            QVERIFY(folder.exists());
            for (int row = 0; row < table->rowCount(); ++row) {
                weights += table->item(row, 3)->text().toDouble();
                const QString name = table->item(row, 1)->text();
                // The rows stand in rank order, so the conformer's number comes from the last word
                // of its name, not from the row. It is padded to three digits for the folder
                // pattern: 7 looks for "007_*", and exactly one folder must match.
                const int number = name.section(u' ', -1).toInt();
                const QStringList found = folder.entryList(
                    {u"%1_*"_s.arg(number, 3, 10, QLatin1Char('0'))}, QDir::Dirs);
                QCOMPARE(found.size(), 1);
                const XyzRead read
                    = read_xyz(read_all(folder.filePath(found[0] + u"/xtbopt.xyz"_s)));
                // Both sides are compared as text with eight decimals, so the cell must show the
                // file's energy to the last printed digit.
                QCOMPARE(table->item(row, 4)->text(),
                    QString::number(frame_energy(read.frames[0].comment)->energy, 'f', 8));
            }
            // The weights are read back from rounded cell text, so their sum can miss 100 a
            // little. The allowance grows with the rows: three rows may be off by less than 0.6.
            QVERIFY(std::abs(weights - 100) < 0.2 * table->rowCount());
            // Joined into one string, the energies record both values and order, for the
            // comparison with the reopened window.
            chosen_energies = conformer_column(table, 4).join(u'|');

            // The lowest laid over the second shows both.
            if (table->rowCount() > 1) {
                table->selectRow(1);
                window.widget<QCheckBox>("conformer_overlay")->setChecked(true);
                // Butane, C4H10, has 14 atoms, so two conformers laid over each other give 28.
                QCOMPARE(
                    window.widget<StructureView>("conformer_view")->shown_molecule().atoms.size(),
                    2 * 14);
            }

            // The ensemble beside the batch and as exported: the unique conformers in rank order,
            // each with its energy in Eh on its comment line.
            const QString exported = data.filePath(u"ensemble.xyz"_s);
            window.dialogs.file_answers << exported;
            window.widget<QPushButton>("conformer_export_ensemble")->click();
            for (const QString &path : {exported, folder.filePath(u"butane_conformers.xyz"_s)}) {
                const XyzRead ensemble = read_xyz(read_all(path));
                QCOMPARE(ensemble.frames.size(), table->rowCount());
                for (int row = 0; row < table->rowCount(); ++row) {
                    QCOMPARE(
                        QString::number(ensemble.frames[row].comment.trimmed().toDouble(), 'f', 8),
                        table->item(row, 4)->text());
                }
            }
            QCOMPARE(window.dialogs.boxes.size(), 0);
        }
        // The ranking comes back with a run of its batch from the history.
        WindowFixture again({}, data.path());
        again.root.show();
        auto *history = again.widget<HistoryView>("history_view");
        again.widget<QTabWidget>("result_tabs")->setCurrentWidget(history);
        auto *list = again.widget<QTableView>("history_table");
        // Row 0 is used next, and its index would be invalid while the model is empty.
        QTRY_VERIFY(list->model()->rowCount() > 0);
        // The signal is emitted directly, so the test does not depend on where the row is painted.
        emit list->doubleClicked(list->model()->index(0, 0));
        auto *table = again.widget<QTableWidget>("conformer_table");
        QTRY_COMPARE(conformer_column(table, 4).join(u'|'), chosen_energies);
    }

    // GFN-FF first, then the window's method, then ohess of the lowest: three batches, and the
    // ranking by free energy besides.
    void every_stage_of_a_search()
    {
        WindowFixture window;
        QVERIFY(window.velquin->ready());
        const QString butane = window.folder.filePath(u"butane.smi"_s);
        write_file(butane, "CCCC butane\n");
        window.input().take_drop({butane});
        ConformerPlan plan;
        // These two settings add a stage before and a stage after the usual batch, which makes the
        // 1 + 1 + 1 = 3 finished batches counted below.
        plan.gfnff_first = true;
        plan.frequencies_of_lowest = 1;
        window.dialogs.plan_answers << plan;
        window.widget<QPushButton>("conformer_button")->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.pane().contains(u"构象搜索结束"_s), 120000);

        const QString pane = window.pane();
        QVERIFY(pane.contains(u"构象搜索：GFN-FF 预优化"_s));
        QVERIFY(pane.contains(u"构象搜索：频率计算 (ohess) 1 个构象"_s));
        QCOMPARE(pane.count(u"批量计算结束"_s), 3);
        QVERIFY(QFileInfo::exists(window.folder.filePath(u"butane_conformers/final"_s)));
        QVERIFY(QFileInfo::exists(window.folder.filePath(u"butane_conformers/ohess"_s)));
        auto *table = window.widget<QTableWidget>("conformer_table");
        QCOMPARE(table->columnCount(), 9);
        // Only one conformer went through ohess, so its free energy is measured against itself:
        // the difference is 0.00 and it carries the full 100.0 % weight.
        QCOMPARE(table->item(0, 7)->text(), u"0.00"_s);
        QCOMPARE(table->item(0, 8)->text(), u"100.0"_s);
        // The summary label can hold several lines; the status bar repeats just the first.
        QCOMPARE(window.status(),
            u"构象搜索结束："_s
                + window.widget<QLabel>("conformer_summary")->text().section(u'\n', 0, 0));
    }

    // Every action while Open Babel generates the conformers, which it does only once the test
    // has acted.
    void every_action_while_conformers_are_generated_data()
    {
        QTest::addColumn<SearchAction>("action");
        QTest::addColumn<QString>("ending"); // the pane's last words on the search
        using enum SearchAction;
        const QString stopped = u"构象搜索已停止。"_s;
        const QString ended = u"构象搜索结束"_s;
        // The button reads "停止计算" meanwhile: both presses stop the search.
        QTest::newRow("run") << RunPress << stopped;
        QTest::newRow("stop") << StopPress << stopped;
        // Nothing else starts meanwhile.
        QTest::newRow("search") << SearchPress << ended;
        QTest::newRow("offer") << OfferPress << ended;
        QTest::newRow("drop") << Drop << ended;
        // The ending stays empty because the window is gone by then and the test returns before it
        // reads the pane.
        QTest::newRow("close") << Close << QString();
    }
    void every_action_while_conformers_are_generated()
    {
        QFETCH(SearchAction, action);
        QFETCH(QString, ending);

        // Looked up before the fake is added: the script hands over to this path, and would start
        // itself again if the lookup had found the script.
        const QString real_obabel = QStandardPaths::findExecutable(u"obabel"_s);
        QVERIFY(!real_obabel.isEmpty());
        FakePrograms fake;
        const QByteArray release = QFile::encodeName(fake.path()) + "/release";
        const QByteArray pids = QFile::encodeName(fake.path()) + "/obabel.pid";
        // The script notes its process id, waits until the release file exists, and then becomes
        // the real obabel. Because exec keeps the process id, the noted one covers both the
        // waiting shell and the program after it; appending keeps one line per start.
        fake.add(u"obabel"_s,
            "echo $$ >> \"" + pids + "\"\nuntil [ -e \"" + release
                + "\" ]; do sleep 0.02; done\nexec \"" + QFile::encodeName(real_obabel)
                + "\" \"$@\"\n");
        WindowFixture window;
        QVERIFY(window.velquin->ready());
        const QString butane = window.folder.filePath(u"butane.smi"_s);
        write_file(butane, "CCCC butane\n");
        const QString other = window.folder.filePath(u"other.xyz"_s);
        QVERIFY(QFile::copy(fixtures + u"/water.xyz"_s, other));
        window.input().take_drop({butane});
        window.dialogs.plan_answers << ConformerPlan{};
        auto *search = window.widget<QPushButton>("conformer_button");
        search->click();
        // Once the id file exists the script has started and is held, so the action below falls
        // within the generation.
        QTRY_VERIFY(QFileInfo::exists(QString::fromLocal8Bit(pids)));
        auto *button = window.widget<QPushButton>("run_button");
        QCOMPARE(button->text(), u"停止计算"_s);
        QVERIFY(!search->isEnabled());

        switch (action) {
        case SearchAction::RunPress:
            button->click();
            break;
        case SearchAction::StopPress:
            window.press_stop();
            break;
        case SearchAction::SearchPress:
            // The button is disabled here, and Qt ignores click() on a disabled button.
            search->click();
            break;
        case SearchAction::OfferPress:
            // Emitting the run bar's signal reaches its receivers whatever state the buttons are
            // in.
            emit window.widget<RunBar>("run_bar")->batch_pressed();
            break;
        case SearchAction::Drop:
            window.input().take_drop({other});
            break;
        case SearchAction::Close:
            // The release file is never written in this case, so the script would wait on; its
            // process can only be gone because closing the window ended it.
            window.velquin.reset();
            QTRY_VERIFY(!any_pid_alive(read_all(QString::fromLocal8Bit(pids)).split('\n')));
            return;
        }
        // Creating the empty file lets a script that is still waiting go on to the real obabel.
        // After a stop it must not bring the search back.
        QVERIFY(QFile(QString::fromLocal8Bit(release)).open(QIODevice::WriteOnly));
        QTRY_VERIFY_WITH_TIMEOUT(window.pane().contains(ending), 60000);
        QTRY_COMPARE(button->text(), u"运行计算"_s);
        QTRY_VERIFY(!any_pid_alive(read_all(QString::fromLocal8Bit(pids)).split('\n')));
        // Only the one search opened its dialog.
        QCOMPARE(window.dialogs.plan_requests.size(), 1);
        QCOMPARE(window.dialogs.boxes.size(), 0);
        // The line naming the input appears once per search, so a count of 1 shows that no second
        // search started.
        QCOMPARE(window.pane().count(u"构象搜索："_s + QFileInfo(butane).absoluteFilePath()), 1);
        // A stopped search leaves no batch folder behind.
        if (ending == u"构象搜索已停止。"_s)
            QVERIFY(!QFileInfo::exists(window.folder.filePath(u"butane_conformers"_s)));
    }
};

VELQUIN_TEST(TestConformerWindow)
#include "test_conformer_window.moc"
