#include "chem/xyz.h"
#include "conformers/conformer_batch.h"
#include "conformers/conformer_generator.h"
#include "support/registered_test.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ConformerMethod)

namespace {

// Ample for the real obabel to build and search butane on a busy machine.
constexpr int search_timeout_ms = 120000;

// n-Butane as a SMILES file in `folder`: no coordinates, so the search builds it in 3D first.
QString butane_file(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(u"butane.smi"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("CCCC butane\n") < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The answers of one search; each check waits for the next.
GeneratedConformers next_answer(QSignalSpy &answers, qsizetype count)
{
    if (answers.size() < count && !answers.wait(search_timeout_ms))
        qFatal("the search did not answer");
    return answers.at(count - 1).at(0).value<GeneratedConformers>();
}

} // namespace

Q_DECLARE_METATYPE(GeneratedConformers)

class TestConformerGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Butane's three staggered forms (anti and the two gauche, mirror images of each other)
    // are more than one conformer for either search, all written to the SD file.
    void butane_searched_data()
    {
        QTest::addColumn<ConformerMethod>("method");
        QTest::newRow("Confab") << ConformerMethod::confab;
        QTest::newRow("genetic") << ConformerMethod::genetic;
    }
    void butane_searched()
    {
        QFETCH(ConformerMethod, method);
        QTemporaryDir folder;
        ConformerGenerator generator;
        QSignalSpy answers(&generator, &ConformerGenerator::finished);
        ConformerSearch search;
        search.method = method;
        QVERIFY(generator.start(butane_file(folder), folder.path(), search));
        QVERIFY(!generator.start(butane_file(folder), folder.path(), search));
        const GeneratedConformers result = next_answer(answers, 1);
        QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
        QVERIFY(!result.stopped);
        QVERIFY2(
            result.conformers.size() > 1, qPrintable(QString::number(result.conformers.size())));
        QFile sdf(result.sdf_file);
        QVERIFY(sdf.open(QIODevice::ReadOnly));
        QCOMPARE(sdf.readAll().count("$$$$"), result.conformers.size());
        for (const Molecule &conformer : result.conformers) {
            QCOMPARE(conformer.atoms.size(), 14);
            QVERIFY(has_3d_coordinates(conformer));
        }
        QVERIFY(!generator.running());
    }

    // Stopped, the search answers once that it was, and the next search is unaffected.
    void stopped_then_searched_again()
    {
        QTemporaryDir folder;
        ConformerGenerator generator;
        QSignalSpy answers(&generator, &ConformerGenerator::finished);
        QVERIFY(generator.start(butane_file(folder), folder.path(), {}));
        generator.stop();
        QCOMPARE(answers.size(), 0);
        const GeneratedConformers stopped = next_answer(answers, 1);
        QVERIFY(stopped.stopped);
        QVERIFY(stopped.conformers.isEmpty());
        QVERIFY(generator.start(butane_file(folder), folder.path(), {}));
        const GeneratedConformers searched = next_answer(answers, 2);
        QVERIFY(!searched.stopped);
        QVERIFY(searched.conformers.size() > 1);
        QCOMPARE(answers.size(), 2);
    }

    void missing_input_fails_with_obabel_words()
    {
        QTemporaryDir folder;
        ConformerGenerator generator;
        QSignalSpy answers(&generator, &ConformerGenerator::finished);
        QVERIFY(generator.start(folder.filePath(u"absent.sdf"_s), folder.path(), {}));
        const GeneratedConformers result = next_answer(answers, 1);
        QVERIFY(result.conformers.isEmpty());
        QVERIFY(!result.failure.isEmpty());
    }

    // The conformers become an ordinary batch: a folder each, numbered, read back unchanged.
    void conformers_written_as_a_batch()
    {
        QTemporaryDir folder;
        const QString input = folder.filePath(u"butane.smi"_s);
        QCOMPARE(conformer_batch_folder(input), folder.filePath(u"butane_conformers"_s));
        const QList<Molecule> conformers{
            {{{6, {0, 0, 0}}, {8, {0, 0, 1.43}}}}, {{{6, {0, 0, 0}}, {8, {0, 1.43, 0}}}}};
        const BatchPlan plan
            = write_conformer_batch(conformer_batch_folder(input), u"butane"_s, conformers);
        QVERIFY2(plan.failure.isEmpty(), qPrintable(plan.failure));
        QCOMPARE(plan.molecules.size(), 2);
        for (qsizetype i = 0; i < 2; ++i) {
            const BatchMolecule &molecule = plan.molecules[i];
            QCOMPARE(molecule.name, u"butane %1"_s.arg(i + 1));
            QFile file(molecule.xyz_file);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const XyzRead read = read_xyz(file.readAll());
            QCOMPARE(read.frames.size(), 1);
            QCOMPARE(read.frames[0].molecule, conformers[i]);
        }
    }
};

VELQUIN_TEST(TestConformerGenerator)
#include "test_conformer_generator.moc"
