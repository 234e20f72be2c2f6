/*
 * Runs the installed xtb through XtbRun, feeds each piece of text to XtbOutputReader and compares
 * the reader's result with numbers found separately in the same text. The helper follow drives a
 * run to its end and returns the text, the events, the result and the exit code together.
 * Optimisations are checked against xtb's final lines and cycle headings. The MD run is checked
 * against its md.inp and the trajectory on disk.
 */
#include "calc/xtb_output_reader.h"
#include "calc/xtb_run.h"
#include "chem/xyz.h"
#include "support/files.h"
#include "support/registered_test.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// After a timeout, the text and events hold what had arrived, while result is untouched and
// exit_code is still -1.
struct Followed
{
    XtbResult result;
    QList<XtbEvent> events;
    QString text; // what the pane got
    int exit_code = -1;
};

// The number on xtb's own final line that begins with `label`.
std::optional<double> final_line(const QString &text, const QString &label)
{
    // The label must follow "| " directly and be followed by a decimal number: "| TOTAL ENERGY
    // -5.07" gives -5.07. "TOTAL ENERGY" therefore does not match a "TOTAL FREE ENERGY" line.
    const QRegularExpression line(
        u"\\| "_s + QRegularExpression::escape(label) + u"\\s+(-?\\d+\\.\\d+)"_s);
    // Later matches overwrite earlier ones, as the same line may be printed more than once. With
    // no match at all, this stays empty and the function returns nullopt.
    QRegularExpressionMatch last;
    for (const QRegularExpressionMatch &match : line.globalMatch(text))
        last = match;
    return last.hasMatch() ? std::optional<double>(last.captured(1).toDouble()) : std::nullopt;
}

} // namespace

// The real xtb through the runner, its lines fed to the reader as they arrive: the result holds
// the numbers of xtb's own final lines.
class TestRealXtbReader : public QObject
{
    Q_OBJECT

private:
    Followed follow(const QString &folder, const QStringList &arguments)
    {
        XtbRun run(
            QStringList{u"xtb"_s, folder + u"/water.xyz"_s} + arguments, folder + u"/water.xyz"_s);
        XtbOutputReader reader;
        Followed followed;
        // The same text goes to the record and to the reader, so a difference between them can
        // only come from the reading.
        connect(&run, &XtbRun::lines, this, [&](const QString &text) {
            followed.text += text;
            followed.events << reader.feed_text(text);
        });
        // Made before start so that the end of a very short run is recorded as well.
        QSignalSpy ended(&run, &XtbRun::ended);
        run.start();
        if (!ended.wait(100000))
            return followed;
        // The first index picks the first ended signal, the second its first argument, a RunEnd
        // held in a QVariant.
        followed.exit_code = ended.first().first().value<RunEnd>().exit_code;
        followed.result = reader.result();
        return followed;
    }

    QString water_folder()
    {
        // Every call makes a new folder, so no run finds files of an earlier one.
        m_dirs.emplace_back(std::make_unique<QTemporaryDir>());
        const QString folder = m_dirs.back()->path();
        write_file(folder + u"/water.xyz"_s,
            "3\nwater\nO 0.000 0.000 0.117\nH 0.000 0.757 -0.469\nH 0.000 -0.757 -0.469\n");
        return folder;
    }

    // Keeps the folders until the test object goes. A QTemporaryDir removes its folder when
    // destroyed, and the MD test reads its trajectory after the run.
    std::vector<std::unique_ptr<QTemporaryDir>> m_dirs;

private slots:
    // The signal spy stores arguments as QVariant, so the type is registered before the first run.
    void initTestCase() { qRegisterMetaType<RunEnd>(); }

    void opt_and_ohess_data()
    {
        QTest::addColumn<QString>("task");
        QTest::newRow("opt") << u"--opt"_s;
        QTest::newRow("ohess") << u"--ohess"_s;
    }

    void opt_and_ohess()
    {
        QFETCH(QString, task);
        const Followed run = follow(water_folder(),
            {u"--gfn"_s, u"2"_s, task, u"normal"_s, u"--chrg"_s, u"0"_s, u"--uhf"_s, u"0"_s});

        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.result.total_energy, final_line(run.text, u"TOTAL ENERGY"_s));
        QCOMPARE(run.result.gradient_norm, final_line(run.text, u"GRADIENT NORM"_s));
        QCOMPARE(run.result.homo_lumo_gap, final_line(run.text, u"HOMO-LUMO GAP"_s));
        QCOMPARE(run.result.optimisation, XtbResult::Optimisation::Converged);
        // Cycles are counted in three ways that must agree: the events handed out during the run,
        // the " CYCLE " headings in the text and the total in the result.
        const qsizetype cycles = std::count_if(run.events.cbegin(), run.events.cend(),
            [](const XtbEvent &e) { return std::holds_alternative<OptimisationCycle>(e); });
        QCOMPARE(cycles, run.text.count(u" CYCLE "_s));
        QCOMPARE(run.result.optimisation_cycles, int(cycles));
        QVERIFY(run.result.wall_seconds);
        // Only this task computes a Hessian, so only here are there free energy, enthalpy and
        // vibrations to compare.
        if (task == u"--ohess"_s) {
            QCOMPARE(run.result.total_free_energy, final_line(run.text, u"TOTAL FREE ENERGY"_s));
            QCOMPARE(run.result.total_enthalpy, final_line(run.text, u"TOTAL ENTHALPY"_s));
            // An empty optional compares as less than any number, so a missing value fails here
            // too.
            QVERIFY(run.result.zero_point_energy > 0);
            QCOMPARE(run.result.imaginary_count, 0);
        }
    }

    void md_and_its_trajectory()
    {
        const QString folder = water_folder();
        // 1 ps in steps of 4 fs makes 250 steps, and dump asks for a frame every 50 fs.
        write_file(folder + u"/md.inp"_s, "$md\ntemp= 298.15\ntime= 1\nstep= 4\ndump= 50\n$end\n");
        const Followed run = follow(folder,
            {u"--gfn"_s, u"2"_s, u"--md"_s, u"--input"_s, u"md.inp"_s, u"--chrg"_s, u"0"_s,
                u"--uhf"_s, u"0"_s});

        QCOMPARE(run.exit_code, 0);
        QVERIFY(run.result.md_setup);
        QCOMPARE(run.result.md_setup->total_ps, 1.0);
        QVERIFY(run.result.last_md_step);
        // Now and then the random starting velocities make xtb's MD of water unstable: it stops
        // after its first line and ends normally all the same, with no trajectory to compare.
        if (run.text.contains(u"MD is unstable, emergency exit"_s)) {
            // QSKIP below leaves the function, so this is the last check made of an unstable run.
            QCOMPARE(run.result.last_md_step->step, 0);
            QSKIP("xtb's MD was unstable this time: it wrote no steps after the first");
        }
        QCOMPARE(run.result.last_md_step->step, 200); // 250 steps, printed every 200
        QVERIFY(run.result.md_mean_temperature);

        const QByteArray trajectory = read_all(folder + u"/xtb.trj"_s);
        const XyzRead frames = read_xyz(trajectory);
        QCOMPARE(frames.error, QString());
        // Each frame's comment line holds " energy: " once, so counting it in the raw bytes gives
        // the number of frames without the parser.
        QCOMPARE(frames.frames.size(), trajectory.count(" energy: "));
        // The last frame is written at the last multiple of the interval before the end.
        QVERIFY(run.result.md_setup->frame_ps(int(frames.frames.size()) - 1) <= 1.0);
        // The first frame must carry the same energy as the result's total, which ties the
        // trajectory to the text output.
        QCOMPARE(frame_energy(frames.frames.first().comment)->energy, *run.result.total_energy);
    }
};

VELQUIN_TEST(TestRealXtbReader)
#include "test_real_xtb_reader.moc"
