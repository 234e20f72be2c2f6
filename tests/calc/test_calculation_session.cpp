/*
 * Drives a CalculationSession from a request or a taken-up job to its RunReport and checks the
 * notes, states and export on the way. LocalRuns starts real programs, while ScriptedRuns hands
 * out runs that write given files and end with a given RunEnd. A Heard has to be built before the
 * session is started, as it records the signals from then on, and some come before start returns.
 * Tests then wait on its counts and read the last report.
 */
#include "calc/calculation_session.h"
#include "calc/run_factory.h"
#include "calc/run_queue.h"
#include "support/fake_program.h"
#include "support/files.h"
#include "support/metatypes.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "tools/obabel.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;
using Kind = SessionNote::Kind;

namespace {

// An upper limit for a real xtb. The waiting macros go on as soon as their condition holds, so a
// long limit costs time only when a test fails.
constexpr int xtb_timeout_ms = 60000;

// Three atoms here and two in hydrogen, so an atom count tells which of the two a report was read
// from.
const QByteArray water = "3\nwater\nO 0.0 0.0 0.117\nH 0.0 0.757 -0.469\nH 0.0 -0.757 -0.469\n";
const QByteArray hydrogen = "2\nhydrogen\nH 0.0 0.0 0.0\nH 0.0 0.0 0.74\n";

// A calculation that writes files into a folder and ends as it is told, for ends that a real
// xtb or cluster cannot be made to show on demand.
class ScriptedRun final : public CalculationRun
{
public:
    ScriptedRun(QString folder, QHash<QString, QByteArray> files, RunEnd end, QObject *parent)
        : CalculationRun(parent)
        , m_folder(std::move(folder))
        , m_files(std::move(files))
        , m_end(std::move(end))
    { }

    // Returns before anything has happened, as starting a real process does. The end comes from
    // the event loop 10 ms later, which leaves a test time to act while the run counts as running.
    void start() override
    {
        QTimer::singleShot(10, this, [this] {
            // The files are written before the end is announced, so whoever handles ended finds
            // them in place.
            for (auto file = m_files.cbegin(); file != m_files.cend(); ++file)
                write_file(QDir(m_folder).filePath(file.key()), file.value());
            // Set before the signal, so that child_running is already false for a slot that asks
            // during ended.
            m_ended = true;
            emit ended(m_end);
        });
    }
    bool child_running() const override { return !m_ended; }
    // A stop changes nothing here: the timer still fires and the run ends with the end it was
    // given.
    void stop() override { }

private:
    QString m_folder;
    QHash<QString, QByteArray> m_files;
    RunEnd m_end;
    bool m_ended = false;
};

// Hands out scripted runs: a new run writes into its input's folder, a taken-up job into the
// folder it names.
struct ScriptedRuns final : RunFactory
{
    // The first two arguments are ignored, since the outcome is fixed by files and end. The folder
    // is taken from the path of the XYZ file.
    CalculationRun *create(
        const QString &, const QStringList &, const QString &xyz_file, QObject *parent) override
    {
        return new ScriptedRun(QFileInfo(xyz_file).path(), files, end, parent);
    }
    CalculationRun *take_up(const QString &job_folder, QObject *parent) override
    {
        return new ScriptedRun(job_folder, files, end, parent);
    }

    // Both are copied into a run when it is made. A test can change them for the next run without
    // touching one that is under way.
    QHash<QString, QByteArray> files;
    RunEnd end;
};

// Everything a session said, in order.
struct Heard
{
    // The lambdas hold a pointer to this object, so it must stay where it was built for as long as
    // the session can emit.
    explicit Heard(CalculationSession &session)
        : finished(&session, &CalculationSession::finished)
        , started(&session, &CalculationSession::run_started)
        , exported(&session, &CalculationSession::exported)
    {
        QObject::connect(&session, &CalculationSession::note, &session,
            [this](const SessionNote &note) { notes << note; });
        QObject::connect(&session, &CalculationSession::lines, &session,
            [this](const QString &text) { lines += text; });
    }

    QList<Kind> kinds() const
    {
        QList<Kind> kinds;
        for (const SessionNote &note : notes)
            kinds << note.kind;
        return kinds;
    }
    // Reads the newest report, so at least one finished signal must have been heard: constLast may
    // not be called on an empty list.
    RunReport report() const { return finished.constLast().constFirst().value<RunReport>(); }

    QSignalSpy finished, started, exported;
    QList<SessionNote> notes;
    // The texts are joined just as they arrive, with nothing put between them.
    QString lines;
};

// The number on xtb's own final line that begins with `label`.
double final_line(const QString &text, const QString &label)
{
    // The label is escaped so that its characters are matched literally. With TOTAL ENERGY, a line
    // "| TOTAL ENERGY   -5.07 Eh" captures -5.07.
    const QRegularExpression line(
        u"\\| "_s + QRegularExpression::escape(label) + u"\\s+(-?\\d+\\.\\d+)"_s);
    // A run may print the label more than once; the last match wins. Without a match the captured
    // text is empty and the result is 0.
    QRegularExpressionMatch last;
    for (const QRegularExpressionMatch &match : line.globalMatch(text))
        last = match;
    return last.captured(1).toDouble();
}

// Sets the input and the task and leaves the rest at the defaults of RunRequest, which the command
// line expected in the first test spells out.
RunRequest request_for(const QString &input, const QString &task = u"opt"_s)
{
    RunRequest request;
    request.input = input;
    request.task = task;
    return request;
}

} // namespace

// The calculation from its request to its report, without a window.
class TestCalculationSession : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other slots, so the type is known by the time a spy has to store a RunReport
    // in a QVariant.
    void initTestCase() { qRegisterMetaType<RunReport>(); }

    void a_real_optimisation_ends_in_its_report()
    {
        QTemporaryDir folder;
        const QString input = folder.filePath(u"water.xyz"_s);
        QVERIFY(write_file(input, water));
        LocalRuns here;
        CalculationSession session(here);
        Heard heard(session);
        RunRequest request = request_for(input);
        request.export_format = u"mol"_s;

        QVERIFY(session.start(request));
        // An XYZ input needs no conversion, so the session is running as soon as start returns.
        QCOMPARE(session.state(), RunState::Running);
        QTRY_COMPARE_WITH_TIMEOUT(heard.finished.size(), 1, xtb_timeout_ms);

        // The whole list is compared, so an extra note or another order fails as well.
        QCOMPARE(heard.kinds(), (QList{Kind::Preparing, Kind::Command}));
        QCOMPARE(
            heard.notes[1].text, u"xtb "_s + input + u" --gfn 2 --opt normal --chrg 0 --uhf 0"_s);
        const RunReport report = heard.report();
        QCOMPARE(report.request, request);
        QCOMPARE(report.folder(), folder.path());
        QCOMPARE(report.xyz_file, input);
        QCOMPARE(report.verdict.outcome, RunVerdict::Outcome::Completed);
        QVERIFY(report.files.written(u"xtbopt.xyz"_s));
        QCOMPARE(report.results.optimised->atoms.size(), 3);
        // The energy in the report has to agree with what xtb printed, read here from the
        // session's lines by separate code.
        QCOMPARE(*report.result.total_energy, final_line(heard.lines, u"TOTAL ENERGY"_s));
        QCOMPARE(heard.exported.size(), 1);
        QCOMPARE(heard.exported[0][0].value<ExportOutcome>().kind, ExportOutcome::Kind::Exported);
        QVERIFY(QFileInfo(folder.filePath(u"xtbopt.mol"_s)).size() > 0);
        QCOMPARE(session.state(), RunState::Idle);
        QVERIFY(report.started <= report.ended);
    }

    void a_converted_input_runs_as_its_xyz_file()
    {
        QTemporaryDir folder;
        const QString input = folder.filePath(u"water.pdb"_s);
        QVERIFY(QFile::copy(fixtures + u"/water.pdb"_s, input));
        LocalRuns here;
        CalculationSession session(here);
        Heard heard(session);

        QVERIFY(session.start(request_for(input, u"sp"_s)));
        // A PDB file is converted first, and start returns while that is still going on; the run
        // follows from the event loop.
        QCOMPARE(session.state(), RunState::Converting);
        QTRY_COMPARE_WITH_TIMEOUT(heard.finished.size(), 1, xtb_timeout_ms);

        QCOMPARE(heard.kinds(),
            (QList{Kind::Converting, Kind::Converted, Kind::Preparing, Kind::Command}));
        QCOMPARE(heard.notes[1].text, converted_xyz_path(input));
        QCOMPARE(heard.report().xyz_file, converted_xyz_path(input));
        QCOMPARE(heard.report().verdict.outcome, RunVerdict::Outcome::Completed);
    }

    void a_refused_request_ends_before_xtb_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("multiplicity");
        QTest::addColumn<Kind>("refusal");

        // Each row spoils one thing and leaves the other two good, so the refusal can have only
        // that cause.
        QTest::newRow("two molecules")
            << water + water << u"gfn2-xtb"_s << u"1"_s << Kind::StructureRefused;
        QTest::newRow("multiplicity not whole")
            << water << u"gfn2-xtb"_s << u"1.5"_s << Kind::SpinNotWhole;
        QTest::newRow("unknown method") << water << u"b3lyp"_s << u"1"_s << Kind::UnknownMethod;
    }

    void a_refused_request_ends_before_xtb()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, method);
        QFETCH(QString, multiplicity);
        QTemporaryDir folder;
        const QString input = folder.filePath(u"input.xyz"_s);
        QVERIFY(write_file(input, file));
        // A scripted factory is enough, because the request has to be refused before a run is
        // started.
        ScriptedRuns runs;
        CalculationSession session(runs);
        Heard heard(session);
        RunRequest request = request_for(input);
        request.method = method;
        request.multiplicity = multiplicity;

        // True although the request is refused: it counts as a calculation and gets a report. An
        // input that cannot be used makes start return false instead.
        QVERIFY(session.start(request));

        // There is no waiting here: the refusal and its report must be out by the time start
        // returns.
        QCOMPARE(heard.finished.size(), 1);
        QCOMPARE(heard.started.size(), 0);
        QTEST(heard.notes.constLast().kind, "refusal");
        // The input was an XYZ file already, so no conversion came before the refusal.
        QVERIFY(!heard.notes.constLast().after_conversion);
        QVERIFY(!heard.report().xtb_started);
        QVERIFY(session.free());
    }

    void nothing_readable_chosen_is_no_calculation_data()
    {
        QTest::addColumn<QString>("input"); // in a temporary folder that holds `folder/`
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<std::optional<InputProblem>>("problem");
        QTest::newRow("nothing chosen")
            << QString() << Kind::NoInput << std::optional<InputProblem>();
        QTest::newRow("a file that is gone")
            << u"gone.xyz"_s << Kind::InputUnusable << std::optional(InputProblem::Missing);
        QTest::newRow("a folder") << u"folder"_s << Kind::InputUnusable
                                  << std::optional(InputProblem::NotAFile);
        QTest::newRow("a file without read rights")
            << u"locked.pdb"_s << Kind::InputUnusable << std::optional(InputProblem::NotReadable);
    }
    void nothing_readable_chosen_is_no_calculation()
    {
        QFETCH(QString, input);
        QFETCH(std::optional<InputProblem>, problem);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(u"folder"_s));
        const QString locked = folder.filePath(u"locked.pdb"_s);
        QVERIFY(write_file(locked, water));
        // Leaves the owner the right to write but not to read, so that opening the file for
        // reading fails.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        // Root can read the file in spite of its rights, and the row would then test nothing. The
        // problem is compared first so that the other rows are not skipped.
        if (problem == InputProblem::NotReadable && QFile(locked).open(QIODevice::ReadOnly))
            QSKIP("this user reads files without read rights (root)");
        ScriptedRuns runs;
        CalculationSession session(runs);
        Heard heard(session);
        RunRequest request;
        // An empty name joined to the folder would give the folder itself and turn "nothing
        // chosen" into the row for a folder.
        if (!input.isEmpty())
            request.input = folder.filePath(input);

        // Nothing was begun, so a single note explains why and no report follows.
        QVERIFY(!session.start(request));

        QCOMPARE(heard.notes.size(), 1);
        QTEST(heard.notes[0].kind, "kind");
        QCOMPARE(heard.notes[0].text, request.input);
        QCOMPARE(heard.notes[0].input_problem, problem);
        QCOMPARE(heard.finished.size(), 0);
        QCOMPARE(session.state(), RunState::Idle);
    }

    void a_stop_ends_the_calculation_at_once()
    {
        FakePrograms fake;
        // With exec, sleep takes the place of the shell, so stopping the process stops the sleep
        // too and leaves no child behind for a minute.
        fake.add(u"xtb"_s, "echo started\nexec sleep 60\n");
        QTemporaryDir folder;
        const QString input = folder.filePath(u"water.xyz"_s);
        QVERIFY(write_file(input, water));
        LocalRuns here;
        CalculationSession session(here);
        Heard heard(session);

        // With nothing running, stop returns false and says so in a note, and the session can
        // still be started afterwards.
        QVERIFY(!session.stop());
        QCOMPARE(heard.kinds(), QList{Kind::NothingToStop});
        QVERIFY(session.start(request_for(input)));
        // A second start is turned down while the first calculation runs.
        QVERIFY(!session.start(request_for(input)));
        // Waits for output, so that the stop meets a program that is really running and not one
        // still being launched.
        QTRY_VERIFY(heard.lines.contains(u"started"_s));
        QVERIFY(session.stop());

        QCOMPARE(heard.notes.constLast().kind, Kind::Stopped);
        // The report is there when stop returns, without waiting for the process to end.
        QCOMPARE(heard.finished.size(), 1);
        QCOMPARE(heard.report().verdict.outcome, RunVerdict::Outcome::Stopped);
        // The state is Stopping while the old process is still ending, yet the session already
        // counts as free.
        QCOMPARE(session.state(), RunState::Stopping);
        QVERIFY(session.free());
        QTRY_COMPARE_WITH_TIMEOUT(session.state(), RunState::Idle, 10000);
        // The stopped xtb's own end reports nothing more.
        QCOMPARE(heard.finished.size(), 1);
    }

    void the_verdict_alone_decides_on_the_export_data()
    {
        QTest::addColumn<RunEnd>("end");
        QTest::addColumn<bool>("exported");

        // The last field is the job's state and is empty for a run on this machine, where the exit
        // code decides. With a state given, exit code 0 is not enough, as the cancelled job shows.
        QTest::newRow("completed here") << RunEnd{RunEnd::Kind::Exited, 0, false, {}, {}} << true;
        QTest::newRow("job completed")
            << RunEnd{RunEnd::Kind::Exited, 0, false, {}, u"COMPLETED"_s} << true;
        // Slurm gives a job cancelled while it waited the exit code 0.
        QTest::newRow("job cancelled while it waited")
            << RunEnd{RunEnd::Kind::Exited, 0, false, {}, u"CANCELLED"_s} << false;
        QTest::newRow("xtb failed") << RunEnd{RunEnd::Kind::Exited, 1, false, {}, {}} << false;
    }

    void the_verdict_alone_decides_on_the_export()
    {
        QFETCH(RunEnd, end);
        QFETCH(bool, exported);
        QTemporaryDir folder;
        const QString input = folder.filePath(u"water.xyz"_s);
        QVERIFY(write_file(input, water));
        ScriptedRuns runs;
        // The optimised structure is there in every row, the failed ones included, so its presence
        // alone must not lead to an export.
        runs.files = {{u"xtbopt.xyz"_s, water}};
        runs.end = end;
        CalculationSession session(runs);
        Heard heard(session);

        QVERIFY(session.start(request_for(input)));
        // The user picks the export format while the calculation runs.
        session.set_export_format(u"mol"_s);
        QTRY_COMPARE_WITH_TIMEOUT(heard.finished.size(), 1, 20000);

        // One expected value serves for the verdict, the signal and the file on disk, so the three
        // cannot drift apart.
        QCOMPARE(heard.report().verdict.completed(), exported);
        QCOMPARE(heard.exported.size(), exported ? 1 : 0);
        QCOMPARE(QFileInfo::exists(folder.filePath(u"xtbopt.mol"_s)), exported);
    }

    void a_taken_up_job_reports_its_own_folder()
    {
        QTemporaryDir here_folder, job_input_folder;
        const QString input = here_folder.filePath(u"water.xyz"_s);
        QVERIFY(write_file(input, water));
        ScriptedRuns runs;
        runs.files = {{u"xtbopt.xyz"_s, water}};
        runs.end = {RunEnd::Kind::Exited, 0, false, {}, u"COMPLETED"_s};
        CalculationSession session(runs);
        Heard heard(session);
        // An ordinary run comes first, so that the session has an earlier folder and structure
        // which could wrongly turn up in the job's report.
        QVERIFY(session.start(request_for(input)));
        QTRY_COMPARE(heard.finished.size(), 1);

        // The job's results arrive in the folder it was submitted from.
        runs.files = {{u"xtbopt.xyz"_s, hydrogen}};
        const JobTakeUp job{job_input_folder.path(), u"作业 7"_s, job_input_folder.path()};
        QVERIFY(session.take_up(job));
        QTRY_COMPARE(heard.finished.size(), 2);

        const RunReport report = heard.report();
        QCOMPARE(report.take_up, job);
        QCOMPARE(report.folder(), job_input_folder.path());
        // Two atoms mean hydrogen from the job's folder; three would be the water of the run
        // before.
        QCOMPARE(report.results.optimised->atoms.size(), 2);
        // Taking up a job starts no new command, so no Command note follows this one.
        QCOMPARE(heard.notes.constLast(), (SessionNote{Kind::TakingUp, u"作业 7"_s}));
    }

    void the_queue_takes_one_entry_after_another()
    {
        QTemporaryDir first, second, third;
        // files stays empty, so these runs write nothing; their reports come all the same.
        ScriptedRuns runs;
        runs.end = {RunEnd::Kind::Exited, 0, false, {}, u"COMPLETED"_s};
        CalculationSession session(runs);
        Heard heard(session);
        RunQueue queue(session);

        queue.add({JobTakeUp{first.path(), u"1"_s, first.path()},
            JobTakeUp{second.path(), u"2"_s, second.path()}});
        // The session was idle and took the first entry at once, which leaves one of the two
        // waiting.
        QCOMPARE(queue.waiting(), 1);
        QTRY_COMPARE(heard.finished.size(), 2);
        // The folders tell the reports apart and show that the entries ran in the order they were
        // added.
        QCOMPARE(heard.finished[0][0].value<RunReport>().folder(), first.path());
        QCOMPARE(heard.finished[1][0].value<RunReport>().folder(), second.path());

        // A stop drops what waits.
        queue.add({JobTakeUp{first.path(), u"1"_s, first.path()},
            JobTakeUp{third.path(), u"3"_s, third.path()}});
        queue.stop();
        QCOMPARE(queue.waiting(), 0);
        // The entry already taken still brings its report, the third in all.
        QTRY_COMPARE(heard.finished.size(), 3);
        // A scripted run ends after 10 ms, so had the dropped entry been started, its report would
        // show up within this time.
        QTest::qWait(100);
        QCOMPARE(heard.finished.size(), 3);
    }
};

VELQUIN_TEST(TestCalculationSession)
#include "test_calculation_session.moc"
