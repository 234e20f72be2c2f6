#include "history/history_store.h"
#include "support/registered_test.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

BatchRecord three_molecules()
{
    BatchRecord batch;
    batch.folder = u"/data/苯系物_batch"_s;
    batch.settings.method = u"gfn1-xtb"_s;
    batch.settings.task = u"md"_s;
    batch.settings.md_text = u"$md\ntime= 1\n$end\n"_s;
    batch.settings.molden = true;
    batch.settings.place = u"课题组"_s;
    batch.parallel = 3;
    batch.started = QDateTime::fromMSecsSinceEpoch(1760000000000, Qt::UTC);
    for (int number = 1; number <= 3; ++number) {
        const QString folder = batch.folder + u"/00%1_m"_s.arg(number);
        batch.molecules << BatchRecord::Molecule{
            {number, u"m %1"_s.arg(number), folder, folder + u"/m.xyz"_s,
                number == 3 ? u"obabel 无法生成"_s : QString()},
            number == 3 ? BatchEntry::State::Refused : BatchEntry::State::Waiting, std::nullopt};
    }
    return batch;
}

} // namespace

class TestHistoryBatches : public QObject
{
    Q_OBJECT

private slots:
    // A batch comes back as it was recorded, with each molecule's state and run as they
    // changed, until it has ended; a second store on the file sees the same.
    void a_batch_is_kept_until_it_ends()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"history.sqlite"_s);
        HistoryStore store(path);
        BatchRecord batch = three_molecules();
        const StoreAnswer<qint64> id = store.record_batch(batch);
        QVERIFY(id.ok());
        RunRecord run;
        run.started = batch.started;
        run.batch_id = id.value;
        const StoreAnswer<qint64> run_id = store.record_start(run);
        QVERIFY(run_id.ok());
        QVERIFY(
            !store.record_batch_molecule(id.value, 1, BatchEntry::State::Running, run_id.value));
        QVERIFY(!store.record_batch_molecule(id.value, 1, BatchEntry::State::Done));
        batch.molecules[0].state = BatchEntry::State::Done;
        batch.molecules[0].run_id = run_id.value;

        HistoryStore other(path);
        const StoreAnswer<QList<StoredBatch>> open = other.unfinished_batches();
        QVERIFY(open.ok());
        QCOMPARE(open.value.size(), 1);
        QCOMPARE(open.value[0].id, id.value);
        QCOMPARE(open.value[0].record, batch);
        QCOMPARE(other.run(run_id.value).value.batch_id, id.value);

        // The molecules 2 and 1 went to a cluster as an array, in that order; once it has
        // ended nothing of it is kept.
        const BatchArray array{{u"4711"_s, u"velquin-jobs/job-1"_s, {2, 1}}, {1, 0}};
        QVERIFY(!store.record_batch_array(id.value, array));
        batch.array = array;
        QCOMPARE(other.unfinished_batches().value.value(0).record, batch);
        QVERIFY(!store.record_batch_array(id.value, std::nullopt));
        batch.array.reset();
        QCOMPARE(other.unfinished_batches().value.value(0).record, batch);

        QCOMPARE(store.record_batch_molecule(id.value, 9, BatchEntry::State::Done).kind,
            StoreError::Kind::NotFound);
        QVERIFY(!store.end_batch(id.value));
        QVERIFY(other.unfinished_batches().value.isEmpty());
        // Removing the run leaves the batch's molecule without it.
        QVERIFY(!store.remove({run_id.value}));
    }
};

VELQUIN_TEST(TestHistoryBatches)
#include "test_history_batches.moc"
