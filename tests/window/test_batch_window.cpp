// Batches through the window: chosen together or offered for a file of several molecules, run
// here with the real xtb, shown in the page "批量", kept in the history and continued after the
// window went.
#include "chem/xyz.h"
#include "support/files.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/batch_panel.h"

#include <QAbstractItemModel>
#include <QSpinBox>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Water with `name` as its title line, which names it in the batch.
QByteArray water_named(const QByteArray &name)
{
    QList<QByteArray> lines = read_all(fixtures + u"/water.xyz"_s).split('\n');
    lines[1] = name;
    return lines.join('\n');
}
// Past the elements GFN2 knows: xtb 6.5.1 crashes on it.
const QByteArray batch_window_francium = "2\nFrH\nFr 0 0 0\nH 0 0 2.3\n";

// The table as shown, in the model's order: one line of cells a row.
QStringList shown_rows(QTableView *table)
{
    const QAbstractItemModel *model = table->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// xtb's energy as it wrote it above the optimised structure of `folder`.
double energy_written_in(const QString &folder)
{
    const XyzRead read = read_xyz(read_all(folder + u"/xtbopt.xyz"_s));
    return read.frames.isEmpty() ? 0 : frame_energy(read.frames[0].comment)->energy;
}

} // namespace

class TestBatchWindow : public QObject
{
    Q_OBJECT

private slots:
    // Three files chosen together in the dialog: each runs, the crash of one stops none, the
    // table shows what xtb printed, and each molecule that ran is a run in the history.
    void files_chosen_together_run_as_a_batch()
    {
        WindowFixture window;
        QVERIFY(window.velquin->ready());
        const QString in = window.folder.filePath(u"set"_s);
        QDir().mkpath(in);
        QVERIFY(write_file(in + u"/water.xyz"_s, water_named("water")));
        QVERIFY(write_file(in + u"/oxidane.xyz"_s, water_named("oxidane")));
        QVERIFY(write_file(in + u"/francium.xyz"_s, batch_window_francium));
        window.dialogs.file_answers
            << in + u"/water.xyz\n"_s + in + u"/oxidane.xyz\n"_s + in + u"/francium.xyz"_s;
        window.input().open_dialog();
        QVERIFY(window.pane().contains(u"已选择 3 个文件（批量计算）"_s));
        window.widget<QSpinBox>("batch_parallel")->setValue(2);
        window.widget<QPushButton>("run_button")->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.pane().contains(u"批量计算结束"_s), xtb_timeout_ms);

        QCOMPARE(window.status(), u"已完成 3/3（失败 1）"_s);
        const QStringList rows = shown_rows(window.widget<QTableView>("batch_table"));
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows[0].startsWith(u"1|water|H2O|完成|"_s), qPrintable(rows[0]));
        QVERIFY2(rows[2].startsWith(u"3|FrH|FrH|失败|"_s), qPrintable(rows[2]));
        // The batch's folder holds each molecule's own folder with xtb's files.
        const QString batch = QFileInfo(in + u"/water_batch"_s).exists()
            ? in + u"/water_batch"_s
            : QDir(in).entryInfoList({u"batch_*"_s}, QDir::Dirs).value(0).filePath();
        const QString first
            = QDir(batch).entryInfoList({u"001_*"_s}, QDir::Dirs).value(0).filePath();
        const QString energy = QString::number(energy_written_in(first), 'f', 6);
        QCOMPARE(rows[0].section(u'|', 4, 4), energy);
        QCOMPARE(rows[0].section(u'|', 5, 5), u"0.00"_s);

        HistoryStore history(window.history());
        const StoreAnswer<QList<StoredRun>> runs = history.list_runs({}, 0, 10);
        QCOMPARE(runs.value.size(), 3);
        for (const StoredRun &run : runs.value)
            QVERIFY(run.record.batch_id);
        QVERIFY(history.unfinished_batches().value.isEmpty());
    }

    // A file of several molecules is refused as one calculation, and then offered as a batch.
    void a_file_of_several_molecules_is_offered_as_a_batch()
    {
        WindowFixture window;
        QVERIFY(window.velquin->ready());
        const QString two = window.folder.filePath(u"two waters.xyz"_s);
        QVERIFY(write_file(two, water_named("one") + water_named("two")));
        window.input().take(two);
        window.widget<QPushButton>("run_button")->click();
        QTRY_VERIFY(window.pane().contains(u"文件里有 2 个分子，一次只能算一个啦。计算未开始。"_s));
        auto *offer = window.widget<QPushButton>("batch_offer");
        QTRY_VERIFY(!offer->isHidden());
        QCOMPARE(offer->text(), u"作为批量计算运行（2 个分子）"_s);
        offer->click();
        QVERIFY(offer->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(window.pane().contains(u"批量计算结束"_s), xtb_timeout_ms);
        QCOMPARE(window.status(), u"已完成 2/2"_s);
        QVERIFY(QFileInfo(window.folder.filePath(u"two waters_batch"_s)).isDir());
    }

    // The window goes while the batch runs; the next start offers to go on, and only the
    // molecules that had not finished run.
    void a_batch_cut_short_goes_on_at_the_next_start()
    {
        QTemporaryDir settings, data, inputs;
        QStringList files;
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s}) {
            files << inputs.filePath(name + u".xyz"_s);
            QVERIFY(write_file(files.constLast(), water_named(name.toLatin1())));
        }
        {
            WindowFixture window(settings.path(), data.path());
            window.widget<QSpinBox>("batch_parallel")->setValue(1);
            window.input().take_drop(files);
            window.widget<QPushButton>("run_button")->click();
            // The first molecule done, the second on its way.
            QTRY_VERIFY_WITH_TIMEOUT(window.pane().contains(u"  1 a：完成"_s), xtb_timeout_ms);
        }
        WindowFixture again(settings.path(), data.path());
        QVERIFY2(again.pane().contains(u"有未完成的批量计算："_s), qPrintable(again.pane()));
        auto *offer = again.widget<QPushButton>("batch_offer");
        QCOMPARE(offer->text(), u"继续批量计算"_s);
        offer->click();
        QTRY_VERIFY_WITH_TIMEOUT(again.pane().contains(u"批量计算结束"_s), xtb_timeout_ms);
        QCOMPARE(again.status(), u"已完成 3/3"_s);
        // The first ran once only; the second may have begun before the window went.
        HistoryStore history(again.history());
        int runs_of_a = 0;
        for (const StoredRun &run : history.list_runs({}, 0, 10).value)
            runs_of_a += run.record.request.input_file.endsWith(u"/001_a/a.xyz"_s);
        QCOMPARE(runs_of_a, 1);
        QVERIFY(history.unfinished_batches().value.isEmpty());
    }
};

VELQUIN_TEST(TestBatchWindow)
#include "test_batch_window.moc"
