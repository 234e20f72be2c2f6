// Measures, offscreen, one frame of a large structure in the structure view, and calculations
// run through the real window: how fast a flood of output reaches the pane, how long the window
// stops responding meanwhile, the memory it takes, what the output reader and the live chart add
// to a flood, how long the chart holds the window up, what the window adds to a real xtb run,
// the memory a long MD trajectory takes and how fast its frames are scrubbed through, and how
// fast a cluster job's files come back through ssh while the window stays free, and what the
// window adds to a batch of small molecules run here, how the conformer ranking's cost grows
// with the ensemble, and how an orbital's grid grows with the molecule.
// Prints one figure a line; the targets are guides, nothing here fails on a slow figure. Every
// ratio is the median of interleaved pairs, with the spread of the pairs' ratios.
//
// Names given on the command line (structure, streaming, parser, reader, chart, real, history,
// trajectory, fetch, batch, conformers, orbitals) measure those figures only.
#include "batch_bench.h"
#include "conformer_bench.h"
#include "fake_lines.h"
#include "fake_optimisation.h"
#include "fetch_bench.h"
#include "history_bench.h"
#include "orbital_bench.h"
#include "parser_bench.h"
#include "reader_bench.h"
#include "real_run_bench.h"
#include "streaming_bench.h"
#include "structure_bench.h"
#include "trajectory_bench.h"

#include <QApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Shared by the plain structure and the isosurface, so both frame figures rest on the same number
// of frames.
constexpr int structure_frames = 101;
// The pair and round counts are odd, so a median is one measured value and not the mean of two.
constexpr int streaming_pairs = 11;
constexpr int parser_pairs = 31;
constexpr int reader_pairs = 9;
constexpr int chart_rounds = 9;
constexpr int real_run_pairs = 11;
// The store that one more run is recorded into; the stores for opening the tab and for its memory
// have sizes of their own below.
constexpr int history_earlier_runs = 1000;
constexpr int history_pairs = 21;
// A hundredfold step in length. Taking a window of 100 MB as an example, the target of 1.2 leaves
// 20 MB for the 99,000 extra frames, about 200 bytes each, so keeping every frame's coordinates in
// memory would soon show.
constexpr int few_md_frames = 1000;
constexpr int many_md_frames = 100000;
// A thousandfold step: work done for each listed run when the tab opens would push the ratio far
// past its target of 2.
constexpr int history_listed_runs = 10000;
constexpr int history_few_runs = 10;
constexpr int history_open_pairs = 11;
constexpr int history_memory_pairs = 5;
constexpr int fetch_small_files = 100;
// Decimal megabytes, as in the printed figures, which divide by 1e6: this is 200 MB.
constexpr qint64 fetch_bytes = 200'000'000;
constexpr int fetch_pairs = 5;
// Goes to the window's spin box and to xargs -P alike; the two sides compare only while they run
// the same number at once.
constexpr int batch_parallel = 2;
constexpr int batch_pairs = 3;
// 990 more molecules than the small batch, so what is kept for each finished molecule shows in the
// ratio.
constexpr int batch_memory_many = 1000;
constexpr int batch_memory_few = 10;
constexpr int batch_memory_pairs = 3;
// Ten times as many conformers: cost that grows linearly gives a ratio near 10, comparing all
// pairs gives 10 × 10 = 100. The target of 40 lies between the two.
constexpr int ranked_many = 1000;
constexpr int ranked_few = 100;
constexpr int ranked_atoms = 50;
constexpr int ranking_pairs = 11;
constexpr int orbital_pairs = 9;

// Built before main() runs, which is fine for a plain string: it needs no application object. The
// streaming, parser, chart and real runs start from this one file.
const QString caffeine = QStringLiteral(BENCH_FIXTURES) + u"/caffeine.xyz"_s;

// Fixed notation with a set number of decimals: 12.345 with 1 gives 12.3. Streamed directly, a
// double would get six significant digits, and 1234567 would print as 1.23457e+06.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

// Sets the environment, answers if it was started as a measuring child, and otherwise walks
// through the sections in the order below, whatever the order of the names given. A section that
// cannot measure prints why and returns 1 at once, so the later ones do not run.
int main(int argc, char *argv[])
{
    // The platform plugin is chosen while QApplication is constructed, so these variables must be
    // set before it. Child processes inherit them too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    // xtb on one thread, so its own time does not depend on what else the machine runs.
    qputenv("OMP_NUM_THREADS", "1");
    QApplication application(argc, argv);
    QTextStream out(stdout);
    const QStringList chosen = application.arguments().mid(1);
    // The child modes come before the figures and return by themselves: a child that went on would
    // measure everything again. This one needs exactly its name and a frame count; its return
    // value is the exit code as it stands.
    if (chosen.size() == 2 && chosen[0] == u"trajectory-child"_s)
        return follow_trajectory_child(QStringLiteral(BENCH_FAKE_MD), chosen[1].toInt());
    // The program measures its own peak memory as a child of itself.
    if (chosen.value(0) == u"history-memory-child"_s)
        return history_memory_child(chosen.value(1)) ? 0 : 1;
    // The count, then the path of the fake xtb, in the order bench_batch_memory() passes them.
    // value() gives an empty string for an argument left out, where indexing would go out of
    // range.
    if (chosen.value(0) == u"batch-memory-child"_s)
        return batch_memory_child(chosen.value(1).toInt(), chosen.value(2)) ? 0 : 1;
    // With no names given every section runs; a name that no section asks for measures nothing.
    const auto wanted
        = [&chosen](const QString &name) { return chosen.isEmpty() || chosen.contains(name); };
    // Stays 0 unless output lines go missing; slow figures do not touch it.
    int status = 0;

    if (wanted(u"structure"_s)) {
        // with_ms is the structure's frame and without_ms the flat circles' frame. The pair is
        // used this way throughout: the thing measured first, its yardstick second.
        const StructureFrameResult structure = bench_structure_frame(structure_frames);
        out << "structure frame: " << fixed(structure.frame.with_ms, 1)
            << " ms (target under 16 ms), " << describe(structure.frame, 2) << " times "
            << structure.atoms << " flat circles (" << fixed(structure.frame.without_ms, 1)
            << " ms); " << structure.atoms << " atoms, " << structure.bonds << " bonds found in "
            << fixed(structure.bonds_ms, 2) << " ms; frames turned while painted\n";
        // Each figure is pushed out before the next section starts, so a long run shows its
        // progress and an abnormal end loses none of the finished ones.
        out.flush();
    }

    if (wanted(u"streaming"_s)) {
        const std::optional<StreamingResult> streaming
            = bench_streaming(QStringLiteral(BENCH_FAKE_XTB), caffeine, streaming_pairs);
        if (!streaming) {
            out << "streaming: the fake xtb could not be run\n";
            return 1;
        }
        // The time through the window against the same program read by a bare process; the pane's
        // line count is printed beside it because a window that dropped lines would look fast.
        out << "streaming: " << describe(streaming->ratio, 2, u"at most 12"_s) << " window "
            << fixed(streaming->ratio.with_ms, 0) << " ms / bare QProcess "
            << fixed(streaming->ratio.without_ms, 1) << " ms; " << streaming->lines_in_pane
            << " of " << fake_line_count << " lines in the pane, first after "
            << fixed(streaming->first_line_ms, 0) << " ms, pane grew " << streaming->pane_updates
            << " times\n";
        QStringList stalls;
        for (double stall : streaming->stalls_ms)
            stalls << fixed(stall, 1);
        // The worst stall stands first and every window run's own stall after it, so a single
        // outlier can be told from a steady delay.
        out << "longest stall: " << fixed(streaming->longest_stall_ms, 1)
            << " ms (target under 100 ms) the worst of the window runs' " << stalls.join(u", "_s)
            << " ms\n";
        // An empty peak means the system offers no such reading. That is reported in words and
        // does not count as a failure.
        if (streaming->peak_memory_bytes)
            out << "peak memory: " << fixed(*streaming->peak_memory_bytes / 1e6, 0)
                << " MB (target under 200 MB)\n";
        else
            out << "peak memory: not available on this system (target under 200 MB)\n";
        out.flush();
        // A wrong number of lines is an error of content, not of speed, so it reaches the exit
        // code. The other sections still run.
        if (streaming->lines_in_pane != fake_line_count)
            status = 1;
    }

    if (wanted(u"parser"_s)) {
        // Both sides go through the window here, unlike in the streaming figure, so the ratio
        // holds only what the output reader and the chart add.
        const std::optional<ParserOverhead> parser
            = bench_parser_overhead(QStringLiteral(BENCH_FAKE_OPT_FLOOD), caffeine, parser_pairs);
        if (!parser) {
            out << "parser overhead: the optimisation flood did not end as it should\n";
            return 1;
        }
        // Three decimals, because the ratio lies close to 1 and its target of 1.15 leaves little
        // room; two would hide small changes.
        out << "parser overhead: " << describe(parser->ratio, 3, u"at most 1.15"_s)
            << " the window with the output reader and the chart against without them: "
            << fixed(parser->ratio.with_ms, 0) << " ms / " << fixed(parser->ratio.without_ms, 0)
            << " ms, " << fake_line_count << " lines of real xtb output, " << parser->cycles
            << " optimisation cycles\n";
        out.flush();
    }

    if (wanted(u"reader"_s)) {
        // No window takes part: the same decoding is timed with and without the reader. There is
        // no program to start, hence no failure to handle.
        const PairedRatio reader
            = bench_reader_cost(QStringLiteral(BENCH_XTB_FIXTURES) + u"/opt_ethanol.out"_s,
                fake_line_count, reader_pairs);
        out << "reader cost: " << describe(reader, 3) << " decoding real xtb output, "
            << fake_line_count
            << " lines, with the output reader against without it: " << fixed(reader.with_ms, 1)
            << " ms / " << fixed(reader.without_ms, 1) << " ms\n";
        out.flush();
    }

    if (wanted(u"chart"_s)) {
        const std::optional<ChartStall> chart
            = bench_chart_stall(QStringLiteral(BENCH_FAKE_OPT_PACED), caffeine, chart_rounds);
        if (!chart) {
            out << "chart stall: the paced optimisation did not end as it should\n";
            return 1;
        }
        // A median of the runs' longest stalls, with the lowest and highest beside it. The last
        // figure, with the reader detached, is the stall that remains without the chart's work.
        out << "chart stall: " << fixed(chart->median_ms, 1)
            << " ms (target under 16 ms) the median of " << chart->rounds
            << " window runs' longest (spread " << fixed(chart->low_ms, 1) << " to "
            << fixed(chart->high_ms, 1)
            << " ms), the \"结果\" tab in front while the chart follows " << chart->cycles
            << " optimisation cycles, " << paced_cycles_per_ms << " a millisecond; "
            << fixed(chart->detached_median_ms, 1) << " ms with the reader detached\n";
        out.flush();
    }

    if (wanted(u"trajectory"_s)) {
        // The program starts itself as "trajectory-child", once for each length. A peak only rises
        // within a process, so following both lengths in one would let the first colour the
        // second.
        const QString self = application.applicationFilePath();
        const std::optional<TrajectoryFollowed> few = follow_trajectory(self, few_md_frames);
        const std::optional<TrajectoryFollowed> many = follow_trajectory(self, many_md_frames);
        // The empty results are ruled out first, which makes the frame counts safe to read. The
        // counts must match exactly: a child that stopped early would use less memory and flatter
        // the ratio.
        if (!few || !many || few->frames != few_md_frames || many->frames != many_md_frames) {
            out << "trajectory memory: the long MD was not followed as it should\n";
            return 1;
        }
        out << "trajectory memory: " << fixed(many->peak_memory_bytes / few->peak_memory_bytes, 3)
            << " (target at most 1.2) the window's peak following " << many_md_frames
            << " MD frames " << fixed(many->peak_memory_bytes / 1e6, 1) << " MB / following "
            << few_md_frames << " frames " << fixed(few->peak_memory_bytes / 1e6, 1) << " MB\n";
        // Scrubbing is taken from the long trajectory only, where finding a frame in the file is
        // hardest.
        out << "trajectory scrubbing: " << fixed(many->scrub_median_ms, 2)
            << " ms a frame, the longest " << fixed(many->scrub_longest_ms, 2)
            << " ms (target under 16 ms), the slider moved across " << many_md_frames
            << " frames, each read from xtb.trj and drawn\n";
        out.flush();
    }

    if (wanted(u"real"_s)) {
        QString failure;
        // `failure` is filled only when the result is empty, so it is read nowhere else.
        const std::optional<PairedRatio> real = bench_real_run(caffeine, real_run_pairs, failure);
        if (!real) {
            out << "real run: " << failure << '\n';
            return 1;
        }
        out << "real run: " << describe(*real, 3, u"at most 1.10"_s) << " window "
            << fixed(real->with_ms, 0) << " ms / xtb alone " << fixed(real->without_ms, 0)
            << " ms, caffeine optimised, started as the window starts it\n";
        out.flush();
    }

    if (wanted(u"history"_s)) {
        QString failure;
        // The yardstick is a start of xtb that calculates nothing, so the target of 0.1 means that
        // recording a run costs at most a tenth of merely starting xtb.
        const std::optional<PairedRatio> record
            = bench_history_record(history_earlier_runs, history_pairs, failure);
        if (!record) {
            out << "history record: " << failure << '\n';
            return 1;
        }
        out << "history record: " << describe(*record, 3, u"at most 0.1"_s)
            << " recording a run's start and end " << fixed(record->with_ms, 2)
            << " ms / xtb --version " << fixed(record->without_ms, 1)
            << " ms; an ethanol optimisation with its pane, in a store of " << history_earlier_runs
            << " runs\n";
        out.flush();

        // Both stores are filled once and serve the two figures that follow, so they must live
        // until the memory has been measured.
        const RecordedHistory many(history_listed_runs);
        const RecordedHistory few(history_few_runs);
        if (!many.ready() || !few.ready()) {
            out << "history open: the store did not take the runs\n";
            return 1;
        }
        // The store of 10,000 runs is the first side and the one of 10 the second; swapped, the
        // ratio would turn upside down and always seem to meet its target.
        const std::optional<PairedRatio> open = bench_history_open(many, few, history_open_pairs);
        if (!open) {
            out << "history open: the tab was not shown\n";
            return 1;
        }
        out << "history open: " << describe(*open, 2, u"at most 2"_s) << " the tab shown with "
            << history_listed_runs << " runs " << fixed(open->with_ms, 1) << " ms / with "
            << history_few_runs << " runs " << fixed(open->without_ms, 1)
            << " ms; each an ethanol optimisation with its pane, in a fresh window\n";
        out.flush();
        // Needs this program's own path, as each peak comes from a child started as
        // "history-memory-child". Its with_ms and without_ms hold megabytes, as the printed line
        // says.
        const std::optional<PairedRatio> memory = bench_history_memory(
            application.applicationFilePath(), many, few, history_memory_pairs, failure);
        if (!memory) {
            out << "history memory: " << failure << '\n';
            return 1;
        }
        out << "history memory: " << describe(*memory, 3, u"at most 1.2"_s)
            << " the window's peak with " << history_listed_runs << " runs listed "
            << fixed(memory->with_ms, 0) << " MB / with " << history_few_runs << " runs "
            << fixed(memory->without_ms, 0)
            << " MB; the list scrolled to its end, each a program of its own\n";
        out.flush();
    }

    if (wanted(u"batch"_s)) {
        QString failure;
        // Turning the SMILES into 3D structures happens inside but before any clock starts.
        const std::optional<PairedRatio> batch
            = bench_batch_here(QStringLiteral(BENCH_FIXTURES) + u"/batch_molecules.smi"_s,
                batch_parallel, batch_pairs, failure);
        if (!batch) {
            out << "batch here: " << failure << '\n';
            return 1;
        }
        // The 40 is part of the text and not counted, here and in the cluster's line, so it has to
        // be kept in step with batch_molecules.smi.
        out << "batch here: " << describe(*batch, 3, u"at most 1.10"_s)
            << " 40 small molecules optimised, " << batch_parallel
            << " at once, through the window " << fixed(batch->with_ms, 0)
            << " ms / the same xtb commands by xargs -P " << batch_parallel << ' '
            << fixed(batch->without_ms, 0) << " ms\n";
        out.flush();
        // Also megabytes in the fields named for milliseconds. The fake xtb answers at once, so a
        // thousand molecules pass quickly and the peak is the window's own, not that of a
        // calculation.
        const std::optional<PairedRatio> memory = bench_batch_memory(
            application.applicationFilePath(), QStringLiteral(BENCH_FAKE_INSTANT),
            batch_memory_many, batch_memory_few, batch_memory_pairs, failure);
        if (!memory) {
            out << "batch memory: " << failure << '\n';
            return 1;
        }
        out << "batch memory: " << describe(*memory, 3, u"at most 1.5"_s)
            << " the window's peak during a batch of " << batch_memory_many << " molecules "
            << fixed(memory->with_ms, 0) << " MB / of " << batch_memory_few << ' '
            << fixed(memory->without_ms, 0)
            << " MB; a fake xtb answers at once, each batch a program of its own\n";
        out.flush();
    }

    if (wanted(u"slurm"_s)) {
        QString failure;
        // The same SMILES file and number of pairs as the local batch. The xargs side is fixed at
        // two processes to match the cluster's two CPUs, independent of batch_parallel.
        const std::optional<PairedRatio> slurm
            = bench_batch_on_slurm(QStringLiteral(VELQUIN_CLUSTER_RUN),
                QStringLiteral(BENCH_FIXTURES) + u"/batch_molecules.smi"_s, batch_pairs, failure);
        if (!slurm) {
            out << "batch on slurm: " << failure << '\n';
            return 1;
        }
        // The target is looser than for the local batch, since the array's time also includes
        // submitting the job and bringing the files back.
        out << "batch on slurm: " << describe(*slurm, 3, u"at most 1.5"_s)
            << " the same 40 molecules as one job array on the test cluster (two CPUs) "
            << fixed(slurm->with_ms, 0) << " ms / by xargs -P 2 here "
            << fixed(slurm->without_ms, 0) << " ms\n";
        out.flush();
    }

    if (wanted(u"conformers"_s)) {
        const std::optional<ConformerRankingBench> ranking
            = bench_conformer_ranking(ranked_many, ranked_few, ranked_atoms, ranking_pairs);
        if (!ranking) {
            out << "conformer ranking: a ranking kept no conformer\n";
            return 1;
        }
        // The kept counts belong to the figure: a ranking that discards more conformers has fewer
        // to compare, so a change there can move the ratio without any change in speed.
        out << "conformer ranking: " << describe(ranking->ratio, 1, u"at most 40"_s) << " ranking "
            << ranked_many << " conformers of a " << ranked_atoms << "-atom molecule "
            << fixed(ranking->ratio.with_ms, 1) << " ms / " << ranked_few << " of them "
            << fixed(ranking->ratio.without_ms, 1) << " ms (" << ranking->kept_many << " and "
            << ranking->kept_few
            << " kept; linear growth is 10, all pairs 100: each conformer is compared only with "
               "those within the energy threshold of its energy, here about threshold / window "
               "= 1/120 of all pairs)\n";
        out.flush();
    }

    if (wanted(u"orbitals"_s)) {
        QString failure;
        // Thirty-two C in a row are the SMILES of an unbranched alkane, C32H66, as 2 × 32 + 2 =
        // 66. The formula is written out in the texts below, so changing the length means changing
        // them too.
        const std::optional<MoldenFile> alkane = bench_molden(QString(32, u'C'), failure);
        // Without the alkane the grid is not tried and `failure` keeps the reason from
        // bench_molden(); either way one check below handles it.
        const std::optional<OrbitalGridBench> orbital
            = alkane ? bench_orbital_grid(orbital_pairs, *alkane, failure) : std::nullopt;
        if (!orbital) {
            out << "orbital grid: " << failure << '\n';
            return 1;
        }
        // Both counts become doubles before the division; between integers it would cut the
        // quotient down to a whole number.
        const double points = double(orbital->many_points) / double(orbital->few_points);
        // Dividing the time ratio by the point ratio leaves the cost of a single point: 12 times
        // the time for 4 times the points would be 3 times the cost a point. It is meant to be
        // read against the atoms, 32 + 66 = 98 to propane's 3 + 8 = 11, about 8.9 times as many.
        // If every point summed over all atoms, the two would grow alike.
        out << "orbital grid: " << describe(orbital->ratio, 2) << " the HOMO at 0.2 Å of C32H66, "
            << orbital->many_atoms << " atoms, " << orbital->many_points << " points "
            << fixed(orbital->ratio.with_ms, 0) << " ms / of propane, " << orbital->few_atoms
            << " atoms, " << orbital->few_points << " points "
            << fixed(orbital->ratio.without_ms, 1) << " ms; " << fixed(points, 2)
            << " times the points, so " << fixed(orbital->ratio.median / points, 2)
            << " times the cost a point for "
            << fixed(double(orbital->many_atoms) / orbital->few_atoms, 1)
            << " times the atoms (each point sees only the shells that reach it); its two "
               "surfaces at ±0.05 in "
            << fixed(orbital->surface_ms, 0) << " ms, " << orbital->surface_triangles
            << " triangles\n";
        // Reuses the alkane read above, which must be present here because `orbital` is empty
        // without it.
        const IsosurfaceFrameResult surface = bench_isosurface_frame(structure_frames, *alkane);
        out << "isosurface frame: " << fixed(surface.frame.with_ms, 1)
            << " ms (target under 16 ms), " << describe(surface.frame, 2) << " times "
            << surface.atoms << " flat circles (" << fixed(surface.frame.without_ms, 1)
            << " ms); C32H66 with its HOMO's " << surface.triangles
            << " triangles at ±0.05 a.u.; frames turned while painted\n";
        out.flush();
    }

    if (wanted(u"fetch"_s)) {
        QString failure;
        // Goes through the test cluster's sshd, like the batch on slurm, and so needs that cluster
        // running.
        const std::optional<FetchBench> fetch = bench_fetch(QStringLiteral(VELQUIN_CLUSTER_RUN),
            fetch_small_files, fetch_bytes, fetch_pairs, failure);
        if (!fetch) {
            out << "fetch: " << failure << '\n';
            return 1;
        }
        // The yardstick sends the same bytes through one ssh, so the ratio shows what handling the
        // separate files adds. The stall is printed with it, because a quick fetch that froze the
        // window would be no gain.
        out << "fetch: " << describe(fetch->ratio, 2, u"at most 1.5"_s) << " a job folder of "
            << fetch->files << " files, " << fixed(fetch->bytes / 1e6, 0)
            << " MB, fetched through the test sshd " << fixed(fetch->ratio.with_ms, 0)
            << " ms / ssh … cat of the same bytes " << fixed(fetch->ratio.without_ms, 0)
            << " ms; the window's longest stall " << fixed(fetch->longest_stall_ms, 1)
            << " ms (target under 100 ms)\n";
    }
    // No flush is needed after the last section: the stream writes out what it still holds when it
    // is destroyed.
    return status;
}
