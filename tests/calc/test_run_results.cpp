#include "calc/run_results.h"
#include "calc/xtb_output_reader.h"
#include "calc/xtb_output_text.h"
#include "support/files.h"
#include "support/recorded.h"
#include "support/registered_test.h"

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Fixture files to lay into a run's folder: "<folder under tests/fixtures>/<name>".
using Files = QStringList;

// Written now, as the run would write them.
void lay(const QString &folder, const Files &files)
{
    for (const QString &file : files) {
        if (!write_file(QDir(folder).filePath(file.section(u'/', -1)), recorded(file)))
            qFatal("cannot write %s", qPrintable(file));
    }
}

// What the results hold, in a line a failed comparison shows whole.
QString describe(const RunResults &r)
{
    int imaginary = 0, animated = 0;
    for (const NormalMode &mode : r.modes) {
        imaginary += mode.is_imaginary();
        animated += !mode.displacements.isEmpty();
    }
    return u"optimised %1, path %2, modes %3 (%4 imaginary, %5 animated), vibrating %6, "
           u"displaced %7"_s.arg(r.optimised ? QString::number(r.optimised->atoms.size()) : u"-"_s)
               .arg(r.optimisation_path.frame_count())
               .arg(r.modes.size())
               .arg(imaginary)
               .arg(animated)
               .arg(r.vibrating.atoms.size())
               .arg(r.displaced_structure.section(u'/', -1));
}

} // namespace

class TestRunResults : public QObject
{
    Q_OBJECT

private slots:
    void reads_only_what_the_run_wrote_data()
    {
        QTest::addColumn<Files>("before"); // in the folder when the run starts
        QTest::addColumn<Files>("written"); // by the run
        QTest::addColumn<QString>("results");

        const Files opt{u"ethanol_opt/xtbopt.xyz"_s, u"ethanol_opt/xtbopt.log"_s};
        const Files water_hess{u"water_ohess/vibspectrum"_s, u"water_ohess/g98.out"_s};
        const Files saddle{u"ammonia_planar_ohess/vibspectrum"_s, u"ammonia_planar_ohess/g98.out"_s,
            u"ammonia_planar_ohess/xtbhess.xyz"_s};
        const Files argon{u"argon_ohess/vibspectrum"_s, u"argon_ohess/g98.out"_s,
            u"argon_ohess/xtbopt.log"_s, u"argon_ohess/xtbopt.xyz"_s};

        QTest::newRow("nothing") << Files() << Files()
                                 << u"optimised -, path 0, modes 0 (0 imaginary, 0 animated), "
                                    u"vibrating 0, displaced "_s;
        QTest::newRow("optimisation")
            << Files() << opt
            << u"optimised 9, path 6, modes 0 (0 imaginary, 0 animated), vibrating 0, displaced "_s;
        QTest::newRow("hessian")
            << Files() << water_hess
            << u"optimised -, path 0, modes 3 (0 imaginary, 3 animated), vibrating 3, displaced "_s;
        QTest::newRow("hessian at a saddle point")
            << Files() << saddle
            << u"optimised -, path 0, modes 6 (1 imaginary, 6 animated), vibrating 4, "
               u"displaced xtbhess.xyz"_s;
        QTest::newRow("vibspectrum without g98.out")
            << Files() << Files{u"water_ohess/vibspectrum"_s}
            << u"optimised -, path 0, modes 3 (0 imaginary, 0 animated), vibrating 0, displaced "_s;
        // A single point after a Hessian and an optimisation in the same folder.
        QTest::newRow("an earlier run's files")
            << opt + saddle << Files()
            << u"optimised -, path 0, modes 0 (0 imaginary, 0 animated), vibrating 0, displaced "_s;
        QTest::newRow("an earlier Hessian, this run's optimisation")
            << saddle << opt
            << u"optimised 9, path 6, modes 0 (0 imaginary, 0 animated), vibrating 0, displaced "_s;
        // xtb leaves a single atom's optimisation log empty, and lists its three translations
        // like vibrations: an atom has neither a path nor a mode, and nothing failed.
        QTest::newRow("a single atom's optimisation and Hessian")
            << Files() << argon
            << u"optimised 1, path 0, modes 0 (0 imaginary, 0 animated), vibrating 1, displaced "_s;
        QTest::newRow("rewritten by this run")
            << water_hess << water_hess
            << u"optimised -, path 0, modes 3 (0 imaginary, 3 animated), vibrating 3, displaced "_s;
    }

    void reads_only_what_the_run_wrote()
    {
        QFETCH(Files, before);
        QFETCH(Files, written);
        QTemporaryDir folder;
        lay(folder.path(), before);
        const RunFiles snapshot(folder.path(), run_result_files());
        // The file system's clock may not tell a file rewritten at once from the one before.
        if (!before.isEmpty() && !written.isEmpty())
            QTest::qWait(1100);
        lay(folder.path(), written);

        const RunResults results = read_run_results(folder.path(), snapshot);

        QTEST(describe(results), "results");
        QCOMPARE(results.problems, QStringList());
    }

    void names_the_file_that_cannot_be_read_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("problem");

        // A stopped optimisation may leave its last cycle half-written.
        const QByteArray log = recorded(u"ethanol_opt/xtbopt.log"_s);
        QTest::newRow("optimisation log cut short")
            << u"xtbopt.log"_s << log.left(log.lastIndexOf('\n', log.size() - 2) + 1)
            << u"optimised -, path 5, modes 0 (0 imaginary, 0 animated), vibrating 0, displaced "_s
            << u"xtbopt.log：第56行写着9个原子，但只有8个原子行"_s;
        const QByteArray vibspectrum = recorded(u"water_ohess/vibspectrum"_s);
        QTest::newRow("vibspectrum cut short")
            << u"vibspectrum"_s << vibspectrum.left(vibspectrum.indexOf("$end"))
            << u"optimised -, path 0, modes 0 (0 imaginary, 0 animated), vibrating 0, displaced "_s
            << u"vibspectrum：文件不完整：没有“$end”"_s;
        QTest::newRow("optimised structure empty")
            << u"xtbopt.xyz"_s << QByteArray()
            << u"optimised -, path 0, modes 0 (0 imaginary, 0 animated), vibrating 0, displaced "_s
            << u"xtbopt.xyz：文件是空的，没有原子"_s;
    }

    void names_the_file_that_cannot_be_read()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const RunFiles snapshot(folder.path(), run_result_files());
        QVERIFY(write_file(folder.filePath(name), bytes));

        const RunResults results = read_run_results(folder.path(), snapshot);

        QTEST(describe(results), "results");
        QFETCH(QString, problem);
        QCOMPARE(results.problems, QStringList{problem});
    }

    // The summary and the player count an optimisation's cycles alike, as the frames of its
    // path: a stop ends the reading of xtb's output at the press, which may leave the last cycle
    // of the log unread.
    void counts_the_cycles_once_data()
    {
        QTest::addColumn<QString>("output"); // xtb's, recorded
        QTest::addColumn<bool>("last_cycle_read"); // by the end of the run
        QTest::addColumn<QString>("log"); // the run's xtbopt.log; empty: none written
        QTest::addColumn<int>("cycles");

        const QString xtb_fixtures = QStringLiteral(VELQUIN_XTB_FIXTURES "/");
        QTest::newRow("converged")
            << u"opt_ethanol.out"_s << true << recorded_path(u"ethanol_opt/xtbopt.log"_s) << 6;
        QTest::newRow("stopped, the last cycle read")
            << u"opt_caffeine_stopped.out"_s << true << xtb_fixtures + u"opt_caffeine_stopped.log"_s
            << 10;
        QTest::newRow("stopped, the last cycle unread at the press")
            << u"opt_caffeine_stopped.out"_s << false
            << xtb_fixtures + u"opt_caffeine_stopped.log"_s << 10;
        QTest::newRow("no log written") << u"opt_ethanol_cycles2.out"_s << true << QString() << 2;
    }

    void counts_the_cycles_once()
    {
        QFETCH(QString, output);
        QFETCH(bool, last_cycle_read);
        QFETCH(QString, log);
        QFETCH(int, cycles);
        QString text = xtb_output_text::pane_text(output);
        if (!last_cycle_read)
            text.truncate(text.lastIndexOf(u"   gradient norm :"_s));
        XtbOutputReader reader;
        reader.feed_text(text);
        QTemporaryDir folder;
        const RunFiles snapshot(folder.path(), run_result_files());
        if (!log.isEmpty())
            QVERIFY(write_file(folder.filePath(u"xtbopt.log"_s), read_all(log)));

        const RunResults files = read_run_results(folder.path(), snapshot);

        QCOMPARE(optimisation_cycles(reader.result(), files), cycles);
        if (!log.isEmpty())
            QCOMPARE(files.optimisation_path.frame_count(), cycles);
    }

    void reads_the_chosen_structure_data()
    {
        QTest::addColumn<QString>("fixture"); // empty: a file that is not there
        QTest::addColumn<QByteArray>("edit"); // the first line of the fixture replaced by this
        QTest::addColumn<int>("atoms");
        QTest::addColumn<QString>("error"); // or how it begins

        QTest::newRow("obabel's XYZ") << u"ethanol_obabel.xyz"_s << QByteArray() << 9 << QString();
        QTest::newRow("an optimisation log: its first frame")
            << u"ethanol_opt/xtbopt.log"_s << QByteArray() << 9 << QString();
        QTest::newRow("a count that is no number")
            << u"water.xyz"_s << QByteArray("three") << 0 << u"第1行应是原子数，却是“three”"_s;
        // Followed by the system's reason, in the system's words.
        QTest::newRow("not there") << QString() << QByteArray() << 0 << u"无法读取："_s;
    }

    void reads_the_chosen_structure()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, edit);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"input.xyz"_s);
        if (!fixture.isEmpty()) {
            QByteArray bytes = recorded(fixture);
            if (!edit.isEmpty())
                bytes.replace(0, bytes.indexOf('\n'), edit);
            QVERIFY(write_file(path, bytes));
        }

        const StructureRead read = read_structure(path);

        QTEST(read.molecule ? int(read.molecule->atoms.size()) : 0, "atoms");
        QFETCH(QString, error);
        QVERIFY2(error.isEmpty() ? read.error.isEmpty() : read.error.startsWith(error),
            qPrintable(read.error));
    }
};

VELQUIN_TEST(TestRunResults)
#include "test_run_results.moc"
