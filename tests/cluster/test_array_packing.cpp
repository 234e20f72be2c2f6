/*
 * Checks how a batch of molecules is divided over the tasks of a job array, and the --array option
 * built from that division. Each _data slot fills a table, and QtTest runs the slot of the same
 * name once per row.
 */
#include "cluster/array_packing.h"
#include "support/registered_test.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestArrayPacking : public QObject
{
    Q_OBJECT

private slots:
    void packing_data()
    {
        QTest::addColumn<int>("molecules");
        QTest::addColumn<int>("max_array_size");
        QTest::addColumn<int>("per_task");
        QTest::addColumn<int>("tasks");
        QTest::newRow("one molecule") << 1 << 1001 << 1 << 1;
        QTest::newRow("a small batch, one a task") << 32 << 1001 << 1 << 32;
        // Eight full tasks hold 32 molecules, so the last one gets a ninth task to itself.
        QTest::newRow("past a small batch, four a task") << 33 << 1001 << 4 << 9;
        QTest::newRow("a large batch") << 1000 << 1001 << 4 << 250;
        QTest::newRow("MaxArraySize allows fewer tasks") << 12 << 8 << 2 << 6;
        QTest::newRow("exactly MaxArraySize") << 8 << 8 << 1 << 8;
        // Nine a task would need 1112 tasks, over the limit of 1001; ten need 1000.
        QTest::newRow("far past MaxArraySize") << 10000 << 1001 << 10 << 1000;
        QTest::newRow("one task only") << 5 << 1 << 5 << 1;
    }

    void packing()
    {
        QFETCH(int, molecules);
        QFETCH(int, max_array_size);
        const ArrayPacking packing = pack_molecules(molecules, max_array_size);
        QTEST(packing.molecules_per_task, "per_task");
        QTEST(packing.tasks(), "tasks");
        QVERIFY(packing.tasks() <= max_array_size);
        // Every molecule in exactly one task, the tasks in order.
        QList<int> all;
        for (int task = 0; task < packing.tasks(); ++task) {
            const QList<int> in_task = packing.molecules_of(task);
            QVERIFY(!in_task.isEmpty());
            // task_of must invert molecules_of.
            for (const int molecule : in_task)
                QCOMPARE(packing.task_of(molecule), task);
            all += in_task;
        }
        // Compared first because a failure returns here, which keeps all[i] below in range.
        QCOMPARE(all.size(), molecules);
        for (int i = 0; i < molecules; ++i)
            QCOMPARE(all[i], i);
    }

    void array_option_data()
    {
        QTest::addColumn<int>("task_limit");
        QTest::addColumn<QString>("option");
        // Twelve molecules with at most 8 tasks go two a task: 6 tasks, numbered 0 to 5.
        QTest::newRow("no limit") << 0 << u"--array=0-5"_s;
        QTest::newRow("two at a time") << 2 << u"--array=0-5%2"_s;
    }

    void array_option()
    {
        QFETCH(int, task_limit);
        // Without the leading :: the name would find this slot instead of the free function.
        QTEST(::array_option(pack_molecules(12, 8), task_limit), "option");
    }
};

VELQUIN_TEST(TestArrayPacking)
#include "test_array_packing.moc"
