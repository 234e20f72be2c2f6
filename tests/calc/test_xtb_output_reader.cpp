/*
 * Runs recorded xtb outputs through XtbOutputReader and checks both things it yields: events while
 * lines arrive, and the result gathered by the end. Each fixture is read twice, as xtb's raw lines
 * through feed and as the pane's text through feed_text, and both readings must agree with the
 * same expectation. Expected results are built up by small helpers, each adding the fields of one
 * kind of run. Results and events are compared as text made by describe. The last tests set the MD
 * frame arithmetic against the trajectories that xtb wrote.
 */
#include "calc/xtb_output_reader.h"
#include "chem/xyz.h"
#include "support/metatypes.h"
#include "support/registered_test.h"
#include "xtb_output_text.h"

using namespace Qt::StringLiterals;
using namespace xtb_output_text;

Q_DECLARE_METATYPE(XtbResult)

namespace {

// What one pass over an output yields; events keep the order in which the reader gave them.
struct Reading
{
    XtbResult result;
    QList<XtbEvent> events;
};

// xtb's own lines, one at a time without their line ends.
Reading read_raw(const QString &fixture)
{
    XtbOutputReader reader;
    Reading reading;
    // The tokens below are views into this string, so it has to live as long as the loop.
    const QString text = QString::fromUtf8(fixture_bytes(fixture));
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        // A line gives at most one event, and a line that completes nothing gives none.
        if (std::optional<XtbEvent> event = reader.feed(line))
            reading.events << *event;
    }
    reading.result = reader.result();
    return reading;
}

// The pane's lines, as the run hands them over.
Reading read_pane(const QString &fixture)
{
    XtbOutputReader reader;
    Reading reading;
    // feed_text takes the text in one call and returns its events as a list, so no splitting is
    // done here.
    reading.events = reader.feed_text(pane_text(fixture));
    reading.result = reader.result();
    return reading;
}

// Fields not named here stay as XtbResult sets them, so a row also demands that the reader find no
// frequencies, MD data or warnings. The gap is optional because a force field has no orbitals.
XtbResult single_point(double energy, double gradient_norm, std::optional<double> gap, double wall)
{
    XtbResult r;
    r.total_energy = energy;
    r.gradient_norm = gradient_norm;
    r.homo_lumo_gap = gap;
    r.wall_seconds = wall;
    return r;
}

// The helpers take the result by value and return the altered copy, so they can be nested, and a
// shared constant such as water is left as it was.
XtbResult optimised(XtbResult r, XtbResult::Optimisation outcome, OptimisationCycle last)
{
    r.optimisation = outcome;
    // The cycle count is taken from the last cycle, so a row cannot state two numbers that
    // disagree.
    r.optimisation_cycles = last.cycle;
    r.last_cycle = last;
    return r;
}

XtbResult with_frequencies(
    XtbResult r, double zpe, double enthalpy, double free_energy, int imaginary, double lowest)
{
    r.zero_point_energy = zpe;
    r.total_enthalpy = enthalpy;
    r.total_free_energy = free_energy;
    r.imaginary_count = imaginary;
    r.lowest_frequency = lowest;
    return r;
}

XtbResult with_md(XtbResult r, MdSetup setup, MdStep last, std::optional<double> mean_temperature)
{
    r.md_setup = setup;
    r.last_md_step = last;
    r.md_mean_temperature = mean_temperature;
    return r;
}

XtbResult with_warnings(XtbResult r, const QList<XtbWarning> &warnings)
{
    r.warnings = warnings;
    return r;
}

// Sets the reason and nothing else: a run that failed must not report an energy or a wall time.
XtbResult failed(const QString &reason)
{
    XtbResult r;
    r.fatal_error = reason;
    return r;
}

using Kind = XtbWarning::Kind;
using Opt = XtbResult::Optimisation;
const XtbResult water = single_point(-5.070369819159, 0.007328104797, 14.648806958921, 0.005);
// Shared by the optimisations run with the usual cycle limit of 200; the run cut to two cycles
// spells out its own.
const OptimisationSetup normal_limits{200, 0.5e-5, 0.1e-2};
// 2 ps in steps of 4 fs make the 500 steps, and a frame is written every 12 of them.
const MdSetup water_md{2.00, 4.00, 298.15, 500, 12};

} // namespace

class TestXtbOutputReader : public QObject
{
    Q_OBJECT

private slots:
    void reads_the_result_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<XtbResult>("expected");

        QTest::newRow("sp") << u"sp_water.out"_s << water;
        QTest::newRow("opt converged")
            << u"opt_ethanol.out"_s
            << optimised(single_point(-11.394338548958, 0.000524110907, 12.893937884237, 0.020),
                   Opt::Converged, {6, -11.3943385, 0.0005227});
        // The final energy is not that of the last cycle: -11.3943101 belongs to the geometry
        // after cycle 2, and the full run reports the same value at its cycle 3. Mixing up the two
        // sources would show here.
        QTest::newRow("opt not converged")
            << u"opt_ethanol_cycles2.out"_s
            << optimised(single_point(-11.394310114044, 0.003599861440, 12.828443769381, 0.014),
                   Opt::NotConverged, {2, -11.3942124, 0.0086590});
        // GFN-FF has no orbitals, and its routine warning about a missing topology is no
        // warning for the user.
        QTest::newRow("opt gfn-ff")
            << u"opt_ethanol_gfnff.out"_s
            << optimised(single_point(-1.220342281961, 0.000861938145, std::nullopt, 0.004),
                   Opt::Converged, {6, -1.2203423, 0.0008619});
        // The warning carries the gradient norm as xtb rounds it, 0.01952 for 0.019516796306.
        QTest::newRow("hess unoptimised")
            << u"hess_ethanol_unoptimised.out"_s
            << with_warnings(with_frequencies(single_point(-11.393368395702, 0.019516796306,
                                                  12.533049638890, 0.078),
                                 0.078137663790, -11.310250302483, -11.340371250475, 0, -0.0),
                   {{Kind::IncompleteOptimisation, u"0.01952"_s}});
        // An optimisation and a frequency run in one output, so both sets of fields must be filled
        // without one overwriting the other.
        QTest::newRow("ohess") << u"ohess_water.out"_s
                               << with_frequencies(
                                      optimised(single_point(-5.070544134493, 0.000716541113,
                                                    14.373036862464, 0.013),
                                          Opt::Converged, {4, -5.0705441, 0.0007165}),
                                      0.020104561061, -5.046658586105, -5.068059103632, 0, -0.0);
        // An imaginary mode is given as a negative frequency, here the single one counted.
        QTest::newRow("ohess saddle point")
            << u"ohess_ammonia_planar.out"_s
            << with_frequencies(
                   optimised(single_point(-4.416506798337, 0.000147028217, 10.423486573485, 0.020),
                       Opt::Converged, {4, -4.4165068, 0.0001472}),
                   0.031859412503, -4.380859088610, -4.401939817391, 1, -970.78);
        // The run has 500 steps but its last report is at step 400, because xtb printed a line
        // every 200 steps.
        QTest::newRow("md") << u"md_water.out"_s
                            << with_md(single_point(
                                           -5.070369819159, 0.007328104797, 14.648806958921, 0.094),
                                   water_md, {400, 1.60, -5.05465, 0.0088, 275, 794, -5.05929},
                                   300.52228406215363);
        // The mean of about 795 K falls well short of the 1000 K asked for, which xtb reports as a
        // missed thermostat.
        QTest::newRow("md off its temperature")
            << u"md_water_hot.out"_s
            << with_warnings(
                   with_md(single_point(-5.070369819159, 0.007328104797, 14.648806958921, 0.097),
                       {2.10, 4.00, 1000.00, 525, 12},
                       {400, 1.60, -5.04874, 0.0021, 758, 192, -5.04739}, 795.34087503777073),
                   {{Kind::ThermostatMissed, {}}});
        // 5 ps in steps of 12 fs give 416 whole steps, yet the last one reported is step 0. The
        // mean temperature is still read, and the warnings are expected in this order.
        QTest::newRow("md unstable")
            << u"md_water_unstable.out"_s
            << with_warnings(
                   with_md(single_point(-5.070369819159, 0.007328104797, 14.648806958921, 0.161),
                       {5.00, 12.00, 298.15, 416, 4}, {0, 0.00, 0.00000, 0.0127, 0, 0, -5.05762},
                       4005.1123748690738),
                   {{Kind::MdUnstable, {}},
                       {Kind::RuntimeError,
                           u"Self consistent charge iterator did not converge"_s}});
        // Stopped: no final lines, so no wall time, and the cut-off run is no error of xtb's.
        XtbResult stopped
            = with_md(single_point(-11.393368395698, 0.019516705078, 12.533057954930, 0),
                {50.00, 4.00, 298.15, 12500, 12},
                {800, 3.20, -11.37085, 0.0109, 276, 362, -11.37271}, std::nullopt);
        // single_point requires a wall time, so the 0 passed above is taken out again; a missing
        // time must not pass for a time of zero.
        stopped.wall_seconds.reset();
        QTest::newRow("md stopped") << u"md_ethanol_stopped.out"_s << stopped;

        // The calculation is the same as in water, so the row differs in wall time and warnings
        // alone: ignored options do not make the run a failure.
        XtbResult ignored = water;
        ignored.wall_seconds = 0.008;
        ignored.warnings = {{Kind::IgnoredInput, u"Unknown option '--foo' provided"_s},
            {Kind::IgnoredInput, u"Unknown option '--bar' provided"_s}};
        QTest::newRow("unknown options, in the order given")
            << u"sp_water_unknown_option.out"_s << ignored;
        QTest::newRow("bad solvent")
            << u"sp_water_bad_solvent.out"_s << failed(u"solvent: 'foo' is not parametrized"_s);
        // The reason is kept without the lines around it, as the user is to read it.
        QTest::newRow("gfn0 without parameters")
            << u"sp_water_gfn0_without_xtbpath.out"_s
            << failed(u"Parameter file param_gfn0-xtb.txt not found!"_s);
        // The reader cannot wait for the banner before it looks for errors, since here the error
        // comes first.
        QTest::newRow("error before the banner")
            << u"sp_water_bad_charge.out"_s << failed(u"could not parse 'x'"_s);
    }

    void reads_the_result()
    {
        QFETCH(QString, fixture);
        QFETCH(XtbResult, expected);

        // Comparing text makes a failure show the fields that differ, and absent values can be
        // told from present ones in the message.
        QCOMPARE(describe(read_raw(fixture).result), describe(expected));
        QCOMPARE(describe(read_pane(fixture).result), describe(expected));
    }

    void yields_progress_as_it_streams_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QList<XtbEvent>>("expected");

        QTest::newRow("sp") << u"sp_water.out"_s << QList<XtbEvent>{};
        // The limits come first, then one event per cycle; the last cycle equals the one expected
        // in the result of the same fixture.
        QTest::newRow("opt") << u"opt_ethanol.out"_s
                             << QList<XtbEvent>{normal_limits,
                                    OptimisationCycle{1, -11.3933684, 0.0195168},
                                    OptimisationCycle{2, -11.3942124, 0.0086590},
                                    OptimisationCycle{3, -11.3943101, 0.0035998},
                                    OptimisationCycle{4, -11.3943308, 0.0012042},
                                    OptimisationCycle{5, -11.3943367, 0.0012256},
                                    OptimisationCycle{6, -11.3943385, 0.0005227}};
        // The limits carry the reduced count of 2, and the two cycles match the first two of the
        // full run.
        QTest::newRow("opt not converged") << u"opt_ethanol_cycles2.out"_s
                                           << QList<XtbEvent>{OptimisationSetup{2, 0.5e-5, 0.1e-2},
                                                  OptimisationCycle{1, -11.3933684, 0.0195168},
                                                  OptimisationCycle{2, -11.3942124, 0.0086590}};
        QTest::newRow("hess") << u"hess_ethanol_unoptimised.out"_s
                              << QList<XtbEvent>{HessianEstimate{0.0}};
        // The Hessian follows the optimisation in the same output, so its event must come after
        // the last cycle.
        QTest::newRow("ohess") << u"ohess_water.out"_s
                               << QList<XtbEvent>{normal_limits,
                                      OptimisationCycle{1, -5.0703698, 0.0073281},
                                      OptimisationCycle{2, -5.0704981, 0.0041606},
                                      OptimisationCycle{3, -5.0705416, 0.0020266},
                                      OptimisationCycle{4, -5.0705441, 0.0007165},
                                      HessianEstimate{0.0}};
        // Step 0 is reported as well, so 500 steps with a line every 200 give three reports.
        QTest::newRow("md") << u"md_water.out"_s
                            << QList<XtbEvent>{water_md,
                                   MdStep{0, 0.00, 0.00000, 0.0099, 0, 0, -5.06046},
                                   MdStep{200, 0.80, -5.04315, 0.0053, 187, 477, -5.06350},
                                   MdStep{400, 1.60, -5.05465, 0.0088, 275, 794, -5.05929}};
        // Nothing follows step 0, since the run broke down before its next report.
        QTest::newRow("md unstable") << u"md_water_unstable.out"_s
                                     << QList<XtbEvent>{MdSetup{5.00, 12.00, 298.15, 416, 4},
                                            MdStep{0, 0.00, 0.00000, 0.0127, 0, 0, -5.05762}};
        // Errors are not events; a caller learns of them from the result.
        QTest::newRow("failure") << u"sp_water_bad_solvent.out"_s << QList<XtbEvent>{};
    }

    void yields_progress_as_it_streams()
    {
        QFETCH(QString, fixture);
        QFETCH(QList<XtbEvent>, expected);

        QCOMPARE(describe(read_raw(fixture).events), describe(expected));
        QCOMPARE(describe(read_pane(fixture).events), describe(expected));
    }

    void a_line_cut_short_completes_nothing()
    {
        // The last piece of a killed run's output may end anywhere.
        XtbOutputReader reader;
        QVERIFY(!reader.feed(u"          | TOTAL ENERGY   "));
        // A gradient norm belongs to a cycle, and none has been opened, so this line must not
        // produce an event.
        QVERIFY(!reader.feed(u"   gradient norm :     0.0195168 Eh/alpha"));
        QVERIFY(!reader.feed(u"[ERROR] Program stopped due to fatal error"));
        // The error heading has come but its numbered reason is cut off, so there is no text to
        // store.
        QVERIFY(!reader.feed(u"-1"));
        // None of the fragments may leave a trace: the result must describe itself like one that
        // has seen no input.
        QCOMPARE(describe(reader.result()), describe(XtbResult{}));
    }

    void frame_time_follows_the_md_setup()
    {
        // md_water: a frame of xtb.trj every 12 steps of 4 fs.
        QCOMPARE(water_md.frame_ps(0), 0.0);
        // 12 steps of 4 fs are 48 fs, or 0.048 ps; frame 41 is the last of md_water's 42 frames.
        QCOMPARE(water_md.frame_ps(41), 41 * 0.048);
    }

    // The interval between frames is what xtb does, checked against the trajectory each run
    // wrote: every step of the MD that ran them all is covered by one frame from step 0 on, and
    // "dump" below "step" (xtb states "1.00 0") writes one every step.
    void frame_interval_fits_the_frames_xtb_wrote_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<int>("every");

        // 50 fs divided by 4 fs is 12.5, which is cut down to 12 steps, not rounded up.
        QTest::newRow("dump 50 fs, step 4 fs") << u"md_water"_s << 12;
        // 1 fs holds no whole step of 4 fs, so the division gives 0 and the interval is 1 instead.
        QTest::newRow("dump 1 fs below step 4 fs") << u"md_water_dump_below_step"_s << 1;
    }

    void frame_interval_fits_the_frames_xtb_wrote()
    {
        QFETCH(QString, run);
        QFETCH(int, every);
        // Name.out and name.trj come from the same run, so the setup read from one can be held
        // against the other.
        const std::optional<MdSetup> setup = read_raw(run + u".out"_s).result.md_setup;
        // Stops the test when no setup was found, before the optional is dereferenced below.
        QVERIFY(setup);
        // Counted by the XYZ reader from the trajectory itself, which keeps the number independent
        // of the setup under test.
        const int frames = int(read_xyz(fixture_bytes(run + u".trj"_s)).frames.size());

        QCOMPARE(setup->trajectory_every, every);
        // For md_water, 500 steps with a frame every 12 give frames at steps 0 to 492, which is
        // 42.
        QCOMPARE(setup->frames_written(), frames);
        // The last frame within the simulated time, the next one past it.
        QVERIFY(setup->frame_ps(frames - 1) < setup->total_ps);
        // With 42 frames, frame 41 lies at 1.968 ps, inside the 2 ps, and frame 42 would lie at
        // 2.016 ps.
        QVERIFY(setup->frame_ps(frames) >= setup->total_ps);
    }
};

VELQUIN_TEST(TestXtbOutputReader)
#include "test_xtb_output_reader.moc"
