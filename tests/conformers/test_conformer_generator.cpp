#include "chem/xyz.h"
#include "conformers/conformer_batch.h"
#include "conformers/conformer_generator.h"
#include "support/metatypes.h"
#include "support/registered_test.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ConformerMethod)

namespace {

// Ample for the real obabel to build and search butane on a busy machine.
constexpr int search_timeout_ms = 120000;

// n-Butane as a SMILES, without coordinates, which the search builds in 3D first.
constexpr char butane_smiles[] = "CCCC butane\n";

// n-Butane in 3D, anti, as obabel built it: searched as it is.
constexpr char butane_xyz[] = R"(14
butane
C    0.89110   -0.02210    0.02270
C    2.41000   -0.03140    0.03140
C    2.95440   -1.09250    0.98560
C    4.47400   -1.10180    0.99390
H    0.51930    0.74320   -0.66550
H    0.49490    0.19630    1.02000
H    0.49500   -0.99070   -0.29960
H    2.77550    0.95890    0.32740
H    2.77560   -0.22120   -0.98470
H    2.58880   -2.08270    0.68960
H    2.58900   -0.90260    2.00170
H    4.86920   -1.32000   -0.00320
H    4.84510   -1.86730    1.68240
H    4.86930   -0.13330    1.31620
)";

// `text` written to `name` in `folder`.
QString written_input(const QTemporaryDir &folder, const QString &name, const char *text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString butane_file(const QTemporaryDir &folder)
{
    return written_input(folder, u"butane.smi"_s, butane_smiles);
}

// The answers of one search; each check waits for the next.
GeneratedConformers next_answer(QSignalSpy &answers, qsizetype count)
{
    if (answers.size() < count && !answers.wait(search_timeout_ms))
        qFatal("the search did not answer");
    return answers.at(count - 1).at(0).value<GeneratedConformers>();
}

} // namespace

class TestConformerGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Butane's three staggered forms (anti and the two gauche, mirror images of each other)
    // are more than one conformer for either search, all written to the SD file; from SMILES the
    // molecule is built in 3D first, from 3D coordinates it is searched as it is.
    void butane_searched_data()
    {
        QTest::addColumn<ConformerMethod>("method");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("built");
        QTest::newRow("Confab, SMILES") << ConformerMethod::confab << u"butane.smi"_s << true;
        QTest::newRow("genetic, SMILES") << ConformerMethod::genetic << u"butane.smi"_s << true;
        QTest::newRow("Confab, 3D XYZ") << ConformerMethod::confab << u"butane.xyz"_s << false;
    }
    void butane_searched()
    {
        QFETCH(ConformerMethod, method);
        QFETCH(QString, input);
        QFETCH(bool, built);
        QTemporaryDir folder;
        const QString path
            = written_input(folder, input, input.endsWith(u".xyz"_s) ? butane_xyz : butane_smiles);
        ConformerGenerator generator;
        QSignalSpy answers(&generator, &ConformerGenerator::finished);
        ConformerSearch search;
        search.method = method;
        QVERIFY(generator.start(path, folder.path(), search));
        QVERIFY(!generator.start(path, folder.path(), search));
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
        // Built in 3D only when the input had no coordinates.
        QCOMPARE(QFile::exists(folder.filePath(u"built.sdf"_s)), built);
    }

    // Stopped, the search answers once that it was, and the next search is unaffected.
    void stopped_then_searched_again()
    {
        QTemporaryDir folder;
        ConformerGenerator generator;
        QSignalSpy answers(&generator, &ConformerGenerator::finished);
        generator.stop(); // nothing under way: no answer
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
