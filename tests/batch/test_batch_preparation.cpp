/*
 * Tests how structure files become a batch: a folder beside the input with one numbered subfolder
 * and XYZ file per accepted molecule. Most tests copy or write inputs into a temporary folder, run
 * a preparation while the event loop turns, and compare the plan with a list of names and
 * formulas. A shared check also reads the written files back, so the plan and the disk must agree.
 * Other tests cover whole-batch failures, the timing and order of answers, and the environment
 * given to obabel. The real obabel must be installed for many of them.
 */
#include "batch/batch_preparation.h"
#include "chem/formula.h"
#include "chem/xyz.h"
#include "support/fake_program.h"
#include "support/files.h"
#include "support/registered_test.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Ample for the real obabel to build a few small molecules in 3D on a busy machine.
constexpr int batch_timeout_ms = 120000;

// A name and the formula of the molecule that should be written under it; no formula when the
// molecule should be refused.
struct ExpectedBatchMolecule
{
    QString name;
    QString formula;
};

// Copies a structure file of tests/fixtures/batch (or tests/fixtures) into `folder`: the batch
// folder is made beside its input, never in the source tree.
QString copied_batch_fixture(const QTemporaryDir &folder, const QString &name)
{
    const QString batch_source = QStringLiteral(VELQUIN_FIXTURES "/batch/") + name;
    const QString source
        = QFile::exists(batch_source) ? batch_source : QStringLiteral(VELQUIN_FIXTURES "/") + name;
    const QString copy = folder.filePath(name);
    // QFile::copy does not overwrite, so copying one name twice into the same folder ends here
    // too. The function returns a value, which rules out QVERIFY; qFatal stops the whole program
    // instead.
    if (!QFile::copy(source, copy))
        qFatal("cannot copy %s", qPrintable(source));
    return copy;
}

// Every answer of a preparation, in order.
struct BatchAnswers
{
    explicit BatchAnswers(BatchPreparation &preparation)
    {
        // The lambda keeps a pointer to this object, and the connection lasts as long as the
        // preparation. Connect before calling start, and do not copy this object: the connection
        // would go on filling the original.
        QObject::connect(&preparation, &BatchPreparation::ready, &preparation,
            [this](const BatchPlan &plan) { plans.append(plan); });
    }
    bool wait()
    {
        // Runs the event loop until the first plan is in, and returns at once if there is one
        // already. It does not wait for the answers to further starts.
        return QTest::qWaitFor([this] { return !plans.isEmpty(); }, batch_timeout_ms);
    }

    QList<BatchPlan> plans;
};

// The plan for `inputs`, prepared by a preparation of its own.
BatchPlan prepared_batch(const QStringList &inputs)
{
    BatchPreparation preparation;
    BatchAnswers answers(preparation);
    preparation.start(inputs);
    // The preparation is local and dies on return, so the plan is copied out. A timeout ends the
    // program, since there would be no plan to return.
    if (!answers.wait())
        qFatal("no answer for %s", qPrintable(inputs.join(u' ')));
    return answers.plans.constFirst();
}

// What the plan says of each molecule against what it should say, and each written XYZ file
// read back: one molecule, the name as its comment, the expected formula, in the folder the
// plan names. The batch folder holds nothing else.
void check_batch_plan(const BatchPlan &plan, const QList<ExpectedBatchMolecule> &expected)
{
    // A failed check leaves only this helper: the test is marked as failed, but the caller goes on
    // with its next line.
    QVERIFY2(plan.failure.isEmpty(), qPrintable(plan.failure));
    QVERIFY(QFileInfo(plan.folder).isAbsolute());
    QCOMPARE(plan.molecules.size(), expected.size());
    // Collects the subfolders of the accepted molecules only, for the comparison with the disk at
    // the end.
    QStringList folders;
    for (qsizetype index = 0; index < expected.size(); ++index) {
        const BatchMolecule &molecule = plan.molecules[index];
        const ExpectedBatchMolecule &wanted = expected[index];
        // Numbers start at 1 and run through the whole batch. A refused molecule uses up its
        // number, so the folders on disk may go from 001 to 003.
        QCOMPARE(molecule.number, int(index + 1));
        QCOMPARE(molecule.name, wanted.name);
        if (wanted.formula.isEmpty()) {
            QVERIFY2(!molecule.refusal.isEmpty(), qPrintable(molecule.name));
            QVERIFY(molecule.folder.isEmpty());
            QVERIFY(molecule.xyz_file.isEmpty());
            continue;
        }
        QVERIFY2(molecule.refusal.isEmpty(), qPrintable(molecule.refusal));
        QCOMPARE(QFileInfo(molecule.folder).path(), plan.folder);
        QCOMPARE(QFileInfo(molecule.xyz_file).path(), molecule.folder);
        folders.append(QFileInfo(molecule.folder).fileName());
        // The file is parsed again instead of trusting the plan, so a wrong comment line, a second
        // frame or a lost atom shows up here.
        const XyzRead read = read_xyz(read_all(molecule.xyz_file));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.frames.size(), 1);
        QCOMPARE(read.frames[0].comment, wanted.name);
        QCOMPARE(hill_formula(read.frames[0].molecule), wanted.formula);
    }
    // Sorting by name gives the plan's order because the numbers are padded to one width. An extra
    // file, or a folder left for a refused molecule, makes the lists differ.
    QCOMPARE(
        QDir(plan.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), folders);
}

// The folder and file names under the batch folder, "<folder>/<file>" for each molecule.
QStringList batch_file_names(const BatchPlan &plan)
{
    QStringList names;
    for (const BatchMolecule &molecule : plan.molecules) {
        // A refused molecule has neither folder nor file and yields just "/", which keeps the
        // indexes in step with the plan.
        names.append(
            QFileInfo(molecule.folder).fileName() + u'/' + QFileInfo(molecule.xyz_file).fileName());
    }
    return names;
}

// OpenMP's thread count in this program's environment for as long as this lives: none, or the
// one a user may have set for xtb. CTest sets one for every test; a window started from the
// desktop has none.
class OpenMpThreadsForBatch
{
public:
    // The old value is saved in the initializer, before the body changes the variable. An empty
    // argument means unset, not set to an empty string.
    explicit OpenMpThreadsForBatch(const QByteArray &threads)
        : m_saved(qgetenv("OMP_NUM_THREADS"))
    {
        if (threads.isEmpty())
            qunsetenv("OMP_NUM_THREADS");
        else
            qputenv("OMP_NUM_THREADS", threads);
    }
    ~OpenMpThreadsForBatch()
    {
        // qgetenv gives a null array for a variable that was not set. Testing for null and not for
        // empty restores an unset variable as unset and an empty one as empty.
        if (m_saved.isNull())
            qunsetenv("OMP_NUM_THREADS");
        else
            qputenv("OMP_NUM_THREADS", m_saved);
    }

private:
    QByteArray m_saved;
};

} // namespace

// A batch's inputs turned into one XYZ file per molecule by the real obabel, each in a folder of
// its own.
class TestBatchPreparation : public QObject
{
    Q_OBJECT

private slots:
    void named_sd_molecules_get_their_titles()
    {
        QTemporaryDir folder;
        const BatchPlan plan = prepared_batch({copied_batch_fixture(folder, u"three_named.sdf"_s)});
        // A single input names the batch folder: its base name with "_batch", in the input's own
        // folder.
        QCOMPARE(plan.folder, folder.filePath(u"three_named_batch"_s));
        check_batch_plan(
            plan, {{u"ethanol"_s, u"C2H6O"_s}, {u"water"_s, u"H2O"_s}, {u"acetone"_s, u"C3H6O"_s}});
        QCOMPARE(batch_file_names(plan),
            QStringList({u"001_ethanol/ethanol.xyz"_s, u"002_water/water.xyz"_s,
                u"003_acetone/acetone.xyz"_s}));
    }

    void untitled_molecules_are_named_after_their_file()
    {
        QTemporaryDir folder;
        const BatchPlan plan
            = prepared_batch({copied_batch_fixture(folder, u"two_molecules.sdf"_s)});
        // A molecule without a title gets the file's base name and its number. The blank stays in
        // the name but becomes an underscore on disk.
        check_batch_plan(
            plan, {{u"two_molecules 1"_s, u"C2H6O"_s}, {u"two_molecules 2"_s, u"H2O"_s}});
        QCOMPARE(batch_file_names(plan),
            QStringList({u"001_two_molecules_1/two_molecules_1.xyz"_s,
                u"002_two_molecules_2/two_molecules_2.xyz"_s}));
    }

    void mol2_entries_are_molecules_of_their_own()
    {
        QTemporaryDir folder;
        const BatchPlan plan
            = prepared_batch({copied_batch_fixture(folder, u"two_entries.mol2"_s)});
        check_batch_plan(plan, {{u"methanol"_s, u"CH4O"_s}, {u"ammonia"_s, u"H3N"_s}});
    }

    void xyz_frames_are_written_as_they_were_read()
    {
        QTemporaryDir folder;
        const QString input = copied_batch_fixture(folder, u"frames.xyz"_s);
        const BatchPlan plan = prepared_batch({input});
        check_batch_plan(plan,
            {{u"methane"_s, u"CH4"_s}, {u"frames 2"_s, u"C2H6"_s}, {u"acetylene"_s, u"C2H2"_s}});
        const XyzRead given = read_xyz(read_all(input));
        // The input is parsed with the same reader, so whole molecules can be compared and not
        // just their formulas. value(0) gives an empty frame if a file could not be read, so the
        // comparison fails without an index out of range.
        QCOMPARE(given.frames.size(), plan.molecules.size());
        for (qsizetype index = 0; index < given.frames.size(); ++index) {
            const XyzRead written = read_xyz(read_all(plan.molecules[index].xyz_file));
            QCOMPARE(written.frames.value(0).molecule, given.frames[index].molecule);
        }
    }

    void smiles_are_built_one_by_one()
    {
        QTemporaryDir folder;
        const QString input = folder.filePath(u"smiles_list.smi"_s);
        // Seven lines make six molecules: the blank one counts for nothing, so "O" is the second
        // and gets the name "smiles_list 2". The text after the first blank is the title, and it
        // may hold blanks itself, as in "formic acid".
        QVERIFY(write_file(input,
            "CCO ethanol\n"
            "O\n"
            "\n"
            "C(=O)O formic acid\n"
            "C1CC broken ring\n"
            "* dummy atom\n"
            "N ammonia\n"));
        const BatchPlan plan = prepared_batch({input});
        check_batch_plan(plan,
            {{u"ethanol"_s, u"C2H6O"_s}, {u"smiles_list 2"_s, u"H2O"_s},
                {u"formic acid"_s, u"CH2O2"_s}, {u"broken ring"_s, {}}, {u"dummy atom"_s, {}},
                {u"ammonia"_s, u"H3N"_s}});
        // The refusal gives the SMILES and obabel's own reason.
        const QString refusal = plan.molecules[3].refusal;
        QVERIFY2(refusal.contains(u"“C1CC”"_s) && refusal.contains(u"unmatched ring bonds"_s),
            qPrintable(refusal));
        // obabel writes the dummy atom "*", which xtb cannot read.
        QVERIFY2(
            plan.molecules[4].refusal.contains(u"“*”"_s), qPrintable(plan.molecules[4].refusal));
        // The two refused entries keep numbers 4 and 5, so ammonia is 006 and not 004.
        QCOMPARE(batch_file_names(plan).value(5), u"006_ammonia/ammonia.xyz"_s);
    }

    void a_record_obabel_cannot_read_is_refused_alone()
    {
        // The second record counts 99 atoms and has 3: obabel stops reading the file there.
        QTemporaryDir folder;
        const BatchPlan plan
            = prepared_batch({copied_batch_fixture(folder, u"broken_middle.sdf"_s)});
        // Acetone stands after the broken record, so its presence shows that the records behind
        // the stop still reach the plan.
        check_batch_plan(
            plan, {{u"ethanol"_s, u"C2H6O"_s}, {u"water"_s, {}}, {u"acetone"_s, u"C3H6O"_s}});
        QVERIFY2(plan.molecules[1].refusal.contains(u"atom block"_s),
            qPrintable(plan.molecules[1].refusal));
        QCOMPARE(batch_file_names(plan).value(2), u"003_acetone/acetone.xyz"_s);
    }

    void several_files_are_one_batch_in_their_order()
    {
        QTemporaryDir folder;
        // The folder's stamp has whole seconds only. A start at 12:00:00.9 is stamped 12:00:00,
        // which would lie before the start without this second of slack.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const BatchPlan plan = prepared_batch({copied_batch_fixture(folder, u"three_named.sdf"_s),
            copied_batch_fixture(folder, u"frames.xyz"_s),
            copied_batch_fixture(folder, u"two_entries.mol2"_s)});
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        // Untitled molecules are numbered by their place in the batch, not in their file: the
        // second frame of frames.xyz follows three SD molecules and methane, so it is "frames 5".
        check_batch_plan(plan,
            {{u"ethanol"_s, u"C2H6O"_s}, {u"water"_s, u"H2O"_s}, {u"acetone"_s, u"C3H6O"_s},
                {u"methane"_s, u"CH4"_s}, {u"frames 5"_s, u"C2H6"_s}, {u"acetylene"_s, u"C2H2"_s},
                {u"methanol"_s, u"CH4O"_s}, {u"ammonia"_s, u"H3N"_s}});
        QCOMPARE(QFileInfo(plan.folder).path(), folder.path());
        const QString name = QFileInfo(plan.folder).fileName();
        QVERIFY2(name.startsWith(u"batch_"_s), qPrintable(name));
        // Skips the six characters of "batch_" and reads the rest as the time.
        const QDateTime stamp = QDateTime::fromString(name.mid(6), u"yyyyMMdd-HHmmss"_s);
        QVERIFY2(stamp >= before && stamp <= after, qPrintable(name));
        QCOMPARE(batch_file_names(plan).value(7), u"008_ammonia/ammonia.xyz"_s);
    }

    void names_are_made_safe_and_kept_apart()
    {
        QTemporaryDir folder;
        const BatchPlan plan
            = prepared_batch({copied_batch_fixture(folder, u"awkward_names.xyz"_s)});
        const QString long_name = QString(50, u'a');
        // The plan and the XYZ comments keep the names exactly as given; only the folder and file
        // names are altered.
        check_batch_plan(plan,
            {{u"acid/base"_s, u"H2O"_s}, {u".."_s, u"H2O"_s}, {u"two  blanks: here?"_s, u"H2O"_s},
                {u"乙醇"_s, u"H2O"_s}, {u"CON"_s, u"H2O"_s}, {u"water"_s, u"H2O"_s},
                {u"water"_s, u"H2O"_s}, {long_name, u"H2O"_s}});
        const QString cut = QString(40, u'a');
        // A slash becomes an underscore, runs of blanks and punctuation shrink to one, and ".."
        // leaves nothing usable and becomes "mol". CON is a reserved device name on Windows and
        // gets an underscore in front. Chinese characters stay, 50 letters are cut to 40, and the
        // two waters differ by number alone.
        QCOMPARE(batch_file_names(plan),
            QStringList({u"001_acid_base/acid_base.xyz"_s, u"002_mol/mol.xyz"_s,
                u"003_two_blanks_here/two_blanks_here.xyz"_s, u"004_乙醇/乙醇.xyz"_s,
                u"005__CON/_CON.xyz"_s, u"006_water/water.xyz"_s, u"007_water/water.xyz"_s,
                u"008_"_s + cut + u'/' + cut + u".xyz"_s}));
    }

    void a_thousand_molecules_get_four_digits()
    {
        QTemporaryDir folder;
        const QByteArray given = read_all(copied_batch_fixture(folder, u"frames.xyz"_s));
        const FramePlace methane = read_xyz(given).frames.value(0).place;
        // Cuts the bytes of the first frame out of the file, so the thousand copies are a valid
        // XYZ text with the title methane.
        const QByteArray frame_text = given.mid(methane.offset, methane.size);
        QByteArray frames;
        for (int frame = 0; frame < 1000; ++frame)
            frames += frame_text + '\n';
        const QString input = folder.filePath(u"many.xyz"_s);
        QVERIFY(write_file(input, frames));
        const BatchPlan plan = prepared_batch({input});
        QVERIFY2(plan.failure.isEmpty(), qPrintable(plan.failure));
        QCOMPARE(plan.molecules.size(), 1000);
        const QStringList names = batch_file_names(plan);
        // The width follows the size of the batch: with 1000 molecules the first is already 0001,
        // so sorting by name still gives the right order.
        QCOMPARE(names.constFirst(), u"0001_methane/methane.xyz"_s);
        QCOMPARE(names.constLast(), u"1000_methane/methane.xyz"_s);
        QCOMPARE(QDir(plan.folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1000);
    }

    void an_earlier_batch_folder_is_left_alone()
    {
        QTemporaryDir folder;
        const QString input = copied_batch_fixture(folder, u"frames.xyz"_s);
        const QString earlier = folder.filePath(u"frames_batch"_s);
        QVERIFY(QDir().mkdir(earlier));
        QVERIFY(write_file(earlier + u"/notes.txt"_s, "earlier results\n"));

        const BatchPlan second = prepared_batch({input});
        // The taken name is neither reused nor emptied; a counter starting at 2 is added. The run
        // below finds two names taken and gets 3.
        QCOMPARE(second.folder, earlier + u"_2"_s);
        check_batch_plan(second,
            {{u"methane"_s, u"CH4"_s}, {u"frames 2"_s, u"C2H6"_s}, {u"acetylene"_s, u"C2H2"_s}});
        const BatchPlan third = prepared_batch({input});
        QCOMPARE(third.folder, earlier + u"_3"_s);
        QCOMPARE(QDir(earlier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{u"notes.txt"_s});
        QCOMPARE(read_all(earlier + u"/notes.txt"_s), "earlier results\n"_ba);
    }

    void inputs_without_molecules_fail_the_batch_data()
    {
        // Qt Test calls this function first and then runs the test once per row, each time with a
        // fresh folder holding all the files, whichever of them the row uses.
        QTest::addColumn<QStringList>("inputs"); // in a folder with the files made below
        QTest::addColumn<QString>("named"); // the file the failure names
        QTest::addColumn<QString>("reason"); // words the failure holds
        QTest::newRow("missing file") << QStringList{u"gone.sdf"_s} << u"gone.sdf"_s << u"不存在"_s;
        QTest::newRow("a folder") << QStringList{u"folder.sdf"_s} << u"folder.sdf"_s
                                  << u"不是文件"_s;
        // One bad input fails the whole batch, even beside a good file. The row with a good file
        // before a bad one checks the same for a file that exists but holds no molecule.
        QTest::newRow("one missing among good ones")
            << QStringList{u"three_named.sdf"_s, u"gone.sdf"_s} << u"gone.sdf"_s << u"不存在"_s;
        QTest::newRow("empty SD file")
            << QStringList{u"empty.sdf"_s} << u"empty.sdf"_s << u"是空的"_s;
        QTest::newRow("text that is no SD file")
            << QStringList{u"garbage.sdf"_s} << u"garbage.sdf"_s << u"没有一个分子可以计算"_s;
        QTest::newRow("a format obabel does not know") << QStringList{
            u"notes.velquin"_s} << u"notes.velquin"_s << u"cannot read input format"_s;
        QTest::newRow("XYZ cut short")
            << QStringList{u"short.xyz"_s} << u"short.xyz"_s << u"只有1个原子行"_s;
        // A refused SMILES is tolerated only beside molecules that can be computed; alone it
        // leaves nothing to run, so the batch fails.
        QTest::newRow("only a SMILES obabel cannot read")
            << QStringList{u"bad.smi"_s} << u"bad.smi"_s << u"没有一个分子可以计算"_s;
        QTest::newRow("a bad file after a good one") << QStringList{u"three_named.sdf"_s,
            u"garbage.sdf"_s} << u"garbage.sdf"_s << u"没有一个分子可以计算"_s;
        QTest::newRow("no read rights")
            << QStringList{u"locked.sdf"_s} << u"locked.sdf"_s << u"读不出来"_s;
    }
    void inputs_without_molecules_fail_the_batch()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, named);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(u"folder.sdf"_s));
        copied_batch_fixture(folder, u"three_named.sdf"_s);
        QVERIFY(write_file(folder.filePath(u"empty.sdf"_s), {}));
        QVERIFY(write_file(folder.filePath(u"garbage.sdf"_s), "no molecule here\n"));
        QVERIFY(write_file(folder.filePath(u"notes.velquin"_s), "CCO\n"));
        QVERIFY(write_file(folder.filePath(u"short.xyz"_s), "3\nwater\nO 0.0 0.0 0.117\n"));
        QVERIFY(write_file(folder.filePath(u"bad.smi"_s), "C1CC broken ring\n"));
        const QString locked = folder.filePath(u"locked.sdf"_s);
        // The content is that of a good SD file, so only the missing read right can make this
        // input fail.
        QVERIFY(write_file(locked, read_all(folder.filePath(u"three_named.sdf"_s))));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        // Root can read the file in spite of its permissions, which would make this row
        // meaningless. The other rows still run.
        if (named == u"locked.sdf"_s && QFile(locked).open(QIODevice::ReadOnly))
            QSKIP("this user reads files without read rights (root)");
        // Listed after all inputs are in place, so the comparison at the end shows any batch
        // folder or stray file that a failed preparation left behind.
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries);

        QStringList paths;
        for (const QString &input : inputs)
            paths.append(folder.filePath(input));
        const BatchPlan plan = prepared_batch(paths);

        QVERIFY2(plan.failure.contains(QDir::toNativeSeparators(folder.filePath(named))),
            qPrintable(plan.failure));
        QVERIFY2(plan.failure.contains(reason), qPrintable(plan.failure));
        QVERIFY(plan.folder.isEmpty());
        QVERIFY(plan.molecules.isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries), before);
    }

    void without_obabel_the_batch_fails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("SD file") << u"three_named.sdf"_s;
        QTest::newRow("SMILES") << u"list.smi"_s;
    }
    void without_obabel_the_batch_fails()
    {
        QFETCH(QString, input);
        QTemporaryDir folder;
        copied_batch_fixture(folder, u"three_named.sdf"_s);
        QVERIFY(write_file(folder.filePath(u"list.smi"_s), "CCO ethanol\nO water\n"));
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries);
        // Must be a named object: a temporary would be gone at the end of this line, before the
        // preparation looks for obabel. It comes after the files are written and lives until the
        // test returns.
        const FakePrograms only_fakes(false);

        const BatchPlan plan = prepared_batch({folder.filePath(input)});

        QVERIFY2(plan.failure.startsWith(u"无法启动 obabel"_s), qPrintable(plan.failure));
        QVERIFY(plan.molecules.isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries), before);
    }

    void a_build_past_its_time_limit_is_given_up()
    {
        QTemporaryDir folder;
        const QString input = folder.filePath(u"slow.smi"_s);
        QVERIFY(write_file(input, "CCO ethanol\n"));
        // One millisecond is far too short for obabel to start and build a molecule, so the limit
        // is sure to strike. The message gives it in seconds, as 0.001, together with the SMILES.
        // The whole batch fails here; the molecule is not merely refused.
        BatchPreparation preparation(nullptr, std::chrono::milliseconds(1));
        BatchAnswers answers(preparation);
        preparation.start({input});
        QVERIFY(answers.wait());
        const QString failure = answers.plans.constFirst().failure;
        QVERIFY2(
            failure.contains(u"“CCO”"_s) && failure.contains(u"0.001 秒"_s), qPrintable(failure));
    }

    void the_answer_comes_once_and_later()
    {
        QTemporaryDir folder;
        const QString input = copied_batch_fixture(folder, u"frames.xyz"_s);
        BatchPreparation preparation;
        BatchAnswers answers(preparation);
        preparation.start({input});
        preparation.start({folder.filePath(u"gone.xyz"_s)});
        preparation.start({});
        // The event loop has not run since the first start, so an answer here would mean that
        // start itself emitted it. Callers may rely on start returning first, even when the input
        // is missing or the list is empty.
        QVERIFY(answers.plans.isEmpty());
        QVERIFY(answers.wait());
        // The wait above ends with the first answer. This gives the other two time to arrive, and
        // lets any surplus answer show up in the count.
        QTest::qWait(200);
        QCOMPARE(answers.plans.size(), 3);
        // The answers come in the order of the starts, and an empty list of inputs is answered
        // with a failure rather than with silence.
        QCOMPARE(answers.plans[0].molecules.size(), 3);
        QVERIFY(answers.plans[1].failure.contains(u"gone.xyz"_s));
        QVERIFY(!answers.plans[2].failure.isEmpty());
    }

    void each_obabel_runs_on_one_thread()
    {
        // Looked up before the wrapper is made. The script runs this full path, since the bare
        // name could lead back to the wrapper and make it call itself.
        const QString real_obabel = QStandardPaths::findExecutable(u"obabel"_s);
        QVERIFY(!real_obabel.isEmpty());
        QTemporaryDir folder;
        const QString input = folder.filePath(u"three.smi"_s);
        QVERIFY(write_file(input, "CCO ethanol\nO water\nN ammonia\n"));
        const QString log = folder.filePath(u"threads.txt"_s);
        // The real obabel, after a note of the thread count it was given.
        FakePrograms wrapper;
        // ${OMP_NUM_THREADS-none} writes "none" when the variable is unset. The line is appended
        // because more than one obabel may run, and exec passes the arguments on unchanged and
        // leaves obabel in the shell's place.
        wrapper.add(u"obabel"_s,
            "echo \"${OMP_NUM_THREADS-none}\" >>'" + log.toUtf8() + "'\nexec '"
                + real_obabel.toUtf8() + "' \"$@\"\n");
        // With 8 in this program's environment, a 1 in the log can only come from the preparation
        // setting it for its child process.
        const OpenMpThreadsForBatch users_choice("8");

        const BatchPlan plan = prepared_batch({input});

        check_batch_plan(
            plan, {{u"ethanol"_s, u"C2H6O"_s}, {u"water"_s, u"H2O"_s}, {u"ammonia"_s, u"H3N"_s}});
        const QByteArray threads = read_all(log);
        // Needed because an empty log would pass the comparison below, which expects as many "1"
        // lines as there are line ends. That comparison leaves open how many obabels ran: three
        // runs must give three lines of 1.
        QVERIFY(!threads.isEmpty());
        QCOMPARE(threads, QByteArray("1\n").repeated(threads.count('\n')));
    }

    void forty_smiles_leave_the_event_loop_free()
    {
        const OpenMpThreadsForBatch as_from_the_desktop({});
        const QList<QByteArray> smiles{"C", "CC", "CCC", "CCCC", "CCCCC", "CCCCCC", "CO", "CCO",
            "CCCO", "CCCCO", "C=C", "C=CC", "C#C", "CC#C", "O", "N", "CN", "CCN", "CC(=O)O",
            "C(=O)O", "CC(=O)C", "CC=O", "C=O", "c1ccccc1", "Cc1ccccc1", "Oc1ccccc1", "Nc1ccccc1",
            "C1CC1", "C1CCC1", "C1CCCC1", "C1CCCCC1", "CCl", "ClCCl", "CF", "FC(F)F", "CS", "CSC",
            "CC(C)C", "CC(C)(C)C", "OCCO"};
        // The checks further down pick molecules by index, so a SMILES added or dropped above must
        // be noticed here first.
        QCOMPARE(smiles.size(), 40);
        QTemporaryDir folder;
        const QString input = folder.filePath(u"forty.smi"_s);
        QVERIFY(write_file(input, smiles.join('\n') + '\n'));

        // A window's timer keeps ticking while obabel builds.
        QElapsedTimer since_tick;
        qint64 longest_stall = 0;
        QTimer ticks;
        // restart returns the milliseconds since the last tick and begins a new count. With a 10
        // ms timer the gaps stay near 10 unless something blocks the event loop, and the largest
        // gap is kept.
        QObject::connect(&ticks, &QTimer::timeout, &ticks,
            [&] { longest_stall = std::max(longest_stall, since_tick.restart()); });
        QElapsedTimer clock;
        clock.start();
        // Must be started before the first tick, because restart is undefined on an elapsed timer
        // that was never started.
        since_tick.start();
        ticks.start(10);
        // The ticks arrive while this call waits, since the wait runs the event loop. Work that
        // blocks inside start also counts, as it delays the next tick.
        const BatchPlan plan = prepared_batch({input});
        ticks.stop();
        qInfo("40 SMILES took %.1f s, the event loop's longest stall %lld ms",
            double(clock.elapsed()) / 1000.0, static_cast<long long>(longest_stall));

        QVERIFY2(plan.failure.isEmpty(), qPrintable(plan.failure));
        QCOMPARE(plan.molecules.size(), 40);
        for (const BatchMolecule &molecule : plan.molecules)
            QVERIFY2(molecule.refusal.isEmpty(), qPrintable(molecule.refusal));
        // One in each group of SMILES that went to one obabel.
        for (const auto &[index, formula] :
            {std::pair(23, u"C6H6"_s), std::pair(39, u"C2H6O2"_s)}) {
            const BatchMolecule &molecule = plan.molecules[index];
            // Names count from 1 and indexes from 0: index 23 is benzene, "forty 24", and index 39
            // is the last entry, OCCO, "forty 40". A result put in the wrong place would change
            // the formula.
            QCOMPARE(molecule.name, u"forty %1"_s.arg(index + 1));
            QCOMPARE(hill_formula(read_xyz(read_all(molecule.xyz_file)).frames.value(0).molecule),
                formula);
        }
        // The limit is a hundred times the tick interval, which leaves room for a busy machine but
        // still catches a wait that blocks the loop for a second.
        QVERIFY2(longest_stall < 1000, qPrintable(QString::number(longest_stall)));
    }
};

// The include after this line brings in moc's output. It is needed because the Q_OBJECT class is
// defined in this source file and not in a header.
VELQUIN_TEST(TestBatchPreparation)
#include "test_batch_preparation.moc"
