/*
 * Checks the shell scripts meant for a cluster's login node and the code that reads back what they
 * print. Quoting, folder names, answer sections and the file stream are checked on plain strings;
 * the other tests run generated scripts in a real sh, with a temporary folder as HOME, and look at
 * the exit status and the files left behind. A fetch goes the whole way, from script output
 * through FetchStreamReader into StagedFiles. Shell fakes stand in for sbatch and xtb, so no Slurm
 * is needed. File names holding $(touch pwned) would leave a file behind if quoting broke.
 */
#include "cluster/fetch_stream_reader.h"
#include "cluster/job_folder.h"
#include "cluster/remote_scripts.h"
#include "support/fake_program.h"
#include "support/files.h"
#include "support/registered_test.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Marks the lines of an answer that belong to the protocol. A script and the reader of its answer
// must get the same token, or the reader finds no header at all.
const QByteArray token = "velquin-0123abcd";

// Runs a script the way ssh hands it to the login node: on the standard input of `sh -s`.
QByteArray run_sh(const QByteArray &script, const QString &home, int *exit_code)
{
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    shell.setProcessEnvironment(environment);
    // The same folder as HOME, so a stray command that creates a file by a relative name leaves it
    // where the tests look for it.
    shell.setWorkingDirectory(home);
    shell.start(u"sh"_s, {u"-s"_s});
    shell.write(script);
    // sh -s reads commands until its input ends; with the channel left open it would wait for more
    // and not exit.
    shell.closeWriteChannel();
    shell.waitForFinished();
    *exit_code = shell.exitCode();
    return shell.readAllStandardOutput();
}

} // namespace

// Qt Test calls a slot ending in _data first, then the slot of the same name once for each row,
// where QFETCH picks the columns up by name.
class TestClusterScripts : public QObject
{
    Q_OBJECT

private slots:
    void remote_path_word_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("absolute") << u"/scratch/me"_s << QByteArray("'/scratch/me'");
        // $HOME stands in double quotes so that the remote shell expands it, and the rest in
        // single quotes so that nothing in it is expanded. A space in the folder name therefore
        // does not split the word.
        QTest::newRow("below home")
            << u"velquin jobs/a"_s << QByteArray("\"$HOME\"/'velquin jobs/a'");
        QTest::newRow("home itself") << QString() << QByteArray("\"$HOME\"");
        // A single quote cannot be escaped inside single quotes: the word closes them, adds \' and
        // opens them again. The quote here comes last, so the reopened pair is empty and the word
        // ends in three quotes.
        QTest::newRow("hostile") << u"$(touch x)'"_s << QByteArray("\"$HOME\"/'$(touch x)'\\'''");
    }

    void remote_path_word()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, word);
        // The leading :: is needed: inside the class the plain name means this slot, which hides
        // the function under test.
        QCOMPARE(::remote_path_word(path), word);
    }

    void job_folder_names()
    {
        const QString name = job_folder_name(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)), 0xabcu);
        // The number is written in hexadecimal and padded to eight digits, so 0xabc becomes
        // 00000abc.
        QCOMPARE(name, u"velquin-20250304-050607-00000abc"_s);
        QVERIFY(is_job_folder_name(name));
        // The whole name must match, not just its start: the third entry begins with a valid name
        // but leads back out of the folder.
        for (const QString &other :
            {u"velquin"_s, u"."_s, u"velquin-20250304-050607-00000abc/.."_s, u"jobs"_s, QString()})
            QVERIFY2(!is_job_folder_name(other), qPrintable(other));
    }

    void answer_sections_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QByteArray>("output");
        // The newline just before a marker belongs to the marker. The state keeps the newline that
        // ends its own line and loses the blank one after it; the output, being last, runs to the
        // end as it is.
        QTest::newRow("plain") << QByteArray(
            "\n" + token + " state\nRUNNING|None\n\n" + token + " output\nline 1\nline 2")
                               << QByteArray("RUNNING|None\n") << QByteArray("line 1\nline 2");
        QTest::newRow("start-up files print first")
            << QByteArray(
                   "Welcome!\n\n" + token + " state\nPENDING|Priority\n\n" + token + " output\n")
            << QByteArray("PENDING|Priority\n") << QByteArray();
        // Output comes last because a job can print anything: once its section has begun, a marker
        // line inside it is plain text and does not replace the real state.
        QTest::newRow("output holding the marker") << QByteArray(
            "\n" + token + " state\nX|\n\n" + token + " output\na\n" + token + " state\nfake\n")
                                                   << QByteArray("X|\n")
                                                   << QByteArray("a\n" + token + " state\nfake\n");
        QTest::newRow("nothing") << QByteArray("motd only\n") << QByteArray() << QByteArray();
    }

    void answer_sections()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, state);
        QFETCH(QByteArray, output);
        const QMap<QString, QByteArray> sections = ::answer_sections(answer, token);
        QCOMPARE(sections.value(u"state"_s), state);
        QCOMPARE(sections.value(u"output"_s), output);
    }

    void fetch_stream_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("names");
        const QByteArray data = token + " data\n";
        const QString cut = u"从登录节点收到的文件不完整。"_s;
        // A header is the token, the size and the name. Only the first space after the size
        // separates, so "3 a b" means three bytes for the file "a b". The contents follow the data
        // line without separators.
        QTest::newRow("two files")
            << QByteArray(token + " 3 a b\n" + token + " 0 .c\n" + data + "xyz") << QString()
            << QStringList{u"a b"_s, u".c"_s};
        // Lines before the first header are skipped, but after the data line each byte counts: the
        // two newlines are the contents of a.
        QTest::newRow("noise first") << QByteArray("hello\n" + token + " 2 a\n" + data + "\n\n")
                                     << QString() << QStringList{u"a"_s};
        // The data line alone is a complete answer with no files, whereas an empty answer counts
        // as cut off.
        QTest::newRow("empty folder") << data << QString() << QStringList();
        QTest::newRow("nothing") << QByteArray() << cut << QStringList();
        QTest::newRow("cut short")
            << QByteArray(token + " 10 a\n" + data + "xyz") << cut << QStringList();
        // No content is missing for a file of zero bytes, yet without the data line the list of
        // files itself may have been cut.
        QTest::newRow("no data line") << QByteArray(token + " 0 a\n") << cut << QStringList();
        QTest::newRow("size not a number")
            << QByteArray(token + " x a\n" + data + "xyz") << cut << QStringList();
        QTest::newRow("bytes after the last file")
            << QByteArray(token + " 1 a\n" + data + "xyz") << cut << QStringList();
        QTest::newRow("a name that leaves the folder")
            << QByteArray(token + " 1 ../a\n" + data + "x")
            << u"无法写入 "_s + QDir::toNativeSeparators(u"shown/../a"_s) + u"：不是单纯的文件名"_s
            << QStringList();
    }

    // Whole, and in pieces of one byte: where the pieces end never matters.
    void fetch_stream()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        QFETCH(QStringList, names);
        // The first size passes the whole answer in one call, the second one byte at a time, which
        // splits headers, sizes and names at each possible place.
        for (const qsizetype piece : {answer.size() + 1, qsizetype(1)}) {
            QTemporaryDir staging;
            StagedFiles files(staging.path(), u"shown"_s);
            FetchStreamReader reader(token, files);
            bool whole = true;
            // Feeding stops at the first refusal and finish() is then left out, so the error
            // compared below is the one feed() set. For an empty answer the loop does not run and
            // finish() alone must report the cut.
            for (qsizetype at = 0; at < answer.size() && whole; at += piece)
                whole = reader.feed(
                    QByteArrayView(answer).sliced(at, std::min(piece, answer.size() - at)));
            if (whole)
                reader.finish();
            QCOMPARE(reader.error(), error);
            if (error.isEmpty())
                QCOMPARE(files.names(), names);
        }
        QTemporaryDir staging;
        StagedFiles files(staging.path(), u"shown"_s);
        FetchStreamReader reader(token, files);
        // Five bytes of contents are divided by the announced sizes alone: xyz goes to a, uv to b.
        QVERIFY(
            reader.feed(QByteArray(token + " 3 a\n" + token + " 2 b\n" + token + " data\nxyzuv")));
        QVERIFY(reader.finish());
        QCOMPARE(read_all(staging.filePath(u"a"_s)), "xyz");
        QCOMPARE(read_all(staging.filePath(u"b"_s)), "uv");
        QCOMPARE(files.progress().files_done, 2);
        QCOMPARE(files.progress().bytes_done, 5);
        QCOMPARE(files.progress().bytes, 5);
    }

    // The scripts run by a real sh over a real folder, as on a login node.
    void fetch_script_streams_what_xtb_wrote()
    {
        QTemporaryDir home;
        const QString job = u"jobs/velquin-20250304-050607-00000abc"_s;
        QVERIFY(QDir(home.path()).mkpath(job));
        const QString folder = home.filePath(job);
        // The length is given because the first byte is zero: without it the array would end there
        // and be empty.
        const QByteArray binary("\0\x01\xff\n\r end", 9);
        QVERIFY(write_file(folder + u"/xtbopt.xyz"_s, "3\n\nO 0 0 0\n"));
        QVERIFY(write_file(folder + u"/.xtboptok"_s, ""));
        QVERIFY(write_file(folder + u"/wbo"_s, binary));
        QVERIFY(write_file(folder + u"/$(touch pwned)'x.xyz"_s, "input"));
        QVERIFY(write_file(folder + u"/velquin-job.sh"_s, "#!/bin/sh\n"));
        QVERIFY(QDir(folder).mkdir(u"sub"_s));

        int exit_code = -1;
        const QByteArray answer
            = run_sh(fetch_script(job,
                         job_bookkeeping_files() + QStringList{u"$(touch pwned)'x.xyz"_s}, token),
                home.path(), &exit_code);
        QCOMPARE(exit_code, 0);
        QTemporaryDir staging;
        StagedFiles files(staging.path(), folder);
        FetchStreamReader reader(token, files);
        QVERIFY(reader.feed(answer));
        QVERIFY2(reader.finish(), qPrintable(reader.error()));
        QCOMPARE(files.names(), (QStringList{u"wbo"_s, u"xtbopt.xyz"_s, u".xtboptok"_s}));
        QCOMPARE(files.progress().files, 3);
        // 11 bytes of xtbopt.xyz and 9 of wbo; .xtboptok counts as a file but adds none.
        QCOMPARE(files.progress().bytes, 11 + 9);
        QCOMPARE(read_all(staging.filePath(u"wbo"_s)), binary);
        QVERIFY(!QFile::exists(home.filePath(u"pwned"_s)));
        // Checked in both places, since touch would create the file in whichever folder the script
        // had changed to.
        QVERIFY(!QFile::exists(folder + u"/pwned"_s));

        run_sh(fetch_script(job + u"-gone"_s, {}, token), home.path(), &exit_code);
        QCOMPARE(exit_code, folder_missing_status);
    }

    void submit_script_writes_files_byte_for_byte()
    {
        QTemporaryDir home;
        const QString job = u"a b/作业/velquin-20250304-050607-00000abc"_s;
        const QByteArray gbk("$md\n\xcb\xae\n'\"$(x)\n");
        // An sbatch that shows the arguments it got and refuses the job, as for a bad partition.
        FakePrograms fake;
        fake.add(u"sbatch"_s, "printf '%s\\n' \"$@\" >\"$HOME/sbatch-arguments\"\nexit 1\n");
        int exit_code = -1;
        // A job array's molecule lies in a folder of its own, made on the way.
        run_sh(submit_script(job,
                   {{u"$(touch pwned)'x.xyz"_s, "3\n\n"}, {u"md.inp"_s, gbk},
                       {u"000/$(touch pwned).xyz"_s, "1\n\n"}},
                   {u"--partition=$(touch pwned)"_s}, token)
                + "exit $?\n",
            home.path(), &exit_code);
        // The fake's status 1 comes back as a status of the script's own, which tells a refusal by
        // sbatch from a folder that could not be made.
        QCOMPARE(exit_code, sbatch_refused_status);
        QCOMPARE(read_all(home.filePath(job + u"/md.inp"_s)), gbk);
        QCOMPARE(read_all(home.filePath(job + u"/$(touch pwned)'x.xyz"_s)), QByteArray("3\n\n"));
        QCOMPARE(read_all(home.filePath(job + u"/000/$(touch pwned).xyz"_s)), QByteArray("1\n\n"));
        // The options stand before the script name because sbatch hands whatever follows it to the
        // script as arguments.
        QCOMPARE(read_all(home.filePath(u"sbatch-arguments"_s)),
            QByteArray("--parsable\n--partition=$(touch pwned)\nvelquin-job.sh\n"));
        QVERIFY(!QFile::exists(home.filePath(u"pwned"_s)));

        // The folder must be new: a second submission into it is refused before anything.
        run_sh(submit_script(job, {}, {}, token), home.path(), &exit_code);
        QCOMPARE(exit_code, folder_not_made_status);
    }

    void job_script_quotes_xtb_and_keeps_the_users_lines()
    {
        const QByteArray script = job_script({u"jobs/velquin-x"_s, u"module load xtb/6.5"_s,
            {u"xtb"_s, u"$(touch pwned).xyz"_s, u"--chrg"_s, u"0"_s}});
        QVERIFY(script.startsWith("#!/bin/sh\n"));
        QVERIFY(script.contains("cd \"$HOME\"/'jobs/velquin-x' || exit 1\n"));
        QVERIFY(script.contains("\nmodule load xtb/6.5\n"));
        // A shell puts off a trap until its foreground command has ended. With xtb in the
        // background, the TERM trap can record 143, which is 128 + 15, while xtb is still running.
        QVERIFY(script.contains("export GFORTRAN_UNBUFFERED_PRECONNECTED=y\n"
                                "'xtb' '$(touch pwned).xyz' '--chrg' '0' &\n"));
        QVERIFY(script.contains("trap 'record_exit 143; exit 143' TERM\n"));
        // Without the ./ a name starting with a dash would be taken for an option.
        QCOMPARE(job_argument_for_file(u"-x.xyz"_s), u"./-x.xyz"_s);
        QCOMPARE(job_argument_for_file(u"x.xyz"_s), u"x.xyz"_s);
    }

    // Each task runs its own molecules, in order, each in its folder with its exit status
    // recorded; a molecule that fails does not keep the next one from running.
    void array_script_runs_a_tasks_molecules_one_after_another()
    {
        QTemporaryDir home;
        const QString job = u"jobs/velquin-20250304-050607-00000abc"_s;
        // Five molecules, two to a task: task 0 has 0 and 1, task 1 has 2 and 3, task 2 has only
        // 4.
        const ArrayPacking packing{5, 2};
        for (int index = 0; index < packing.molecules; ++index) {
            const QString folder = job + u'/' + array_molecule_folder(index);
            QVERIFY(QDir(home.path()).mkpath(folder));
            QVERIFY(write_file(home.filePath(folder + u"/velquin-job.sh"_s),
                job_script({folder, {}, {u"xtb"_s, u"m%1.xyz"_s.arg(index)}})));
        }
        QVERIFY(
            write_file(home.filePath(job + u"/velquin-job.sh"_s), array_job_script(job, packing)));
        FakePrograms fake;
        fake.add(u"xtb"_s,
            "echo \"xtb $1\"\n"
            "if [ \"$1\" = m0.xyz ]; then exit 3; fi\n"
            "echo 'normal termination of xtb'\n");
        // Sets the variable Slurm gives each array task. No working directory is set, so the
        // scripts must find their folders through HOME.
        const auto run_task = [&](int task) {
            QProcess shell;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"HOME"_s, home.path());
            environment.insert(u"SLURM_ARRAY_TASK_ID"_s, QString::number(task));
            shell.setProcessEnvironment(environment);
            shell.start(u"sh"_s, {home.filePath(job + u"/velquin-job.sh"_s)});
            return shell.waitForFinished() && shell.exitCode() == 0;
        };
        // Must succeed although molecule 0 exits with 3: that status goes into the molecule's own
        // record, not into the task's.
        QVERIFY(run_task(0));
        QVERIFY(run_task(2));

        const auto record = [&](int index, const char *file) {
            return read_all(home.filePath(
                job + u'/' + array_molecule_folder(index) + u'/' + QString::fromLatin1(file)));
        };
        QCOMPARE(record(0, job_exit_file), QByteArray("3\n"));
        QCOMPARE(record(0, job_output_file), QByteArray("xtb m0.xyz\n"));
        QCOMPARE(record(1, job_exit_file), QByteArray("0\n"));
        QCOMPARE(record(1, job_output_file), QByteArray("xtb m1.xyz\nnormal termination of xtb\n"));
        // Task 1 never ran; the last task holds one molecule only.
        QCOMPARE(record(2, job_exit_file), QByteArray());
        QCOMPARE(record(3, job_exit_file), QByteArray());
        QCOMPARE(record(4, job_exit_file), QByteArray("0\n"));
        // An index of four digits keeps them all.
        QCOMPARE(array_molecule_folder(1000), u"1000"_s);
    }
};

VELQUIN_TEST(TestClusterScripts)
#include "test_cluster_scripts.moc"
