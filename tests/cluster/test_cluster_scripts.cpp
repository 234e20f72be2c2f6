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

const QByteArray token = "velquin-0123abcd";

// Runs a script the way ssh hands it to the login node: on the standard input of `sh -s`.
QByteArray run_sh(const QByteArray &script, const QString &home, int *exit_code)
{
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(home);
    shell.start(u"sh"_s, {u"-s"_s});
    shell.write(script);
    shell.closeWriteChannel();
    shell.waitForFinished();
    *exit_code = shell.exitCode();
    return shell.readAllStandardOutput();
}

} // namespace

class TestClusterScripts : public QObject
{
    Q_OBJECT

private slots:
    void remote_path_word_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("absolute") << u"/scratch/me"_s << QByteArray("'/scratch/me'");
        QTest::newRow("below home")
            << u"velquin jobs/a"_s << QByteArray("\"$HOME\"/'velquin jobs/a'");
        QTest::newRow("home itself") << QString() << QByteArray("\"$HOME\"");
        QTest::newRow("hostile") << u"$(touch x)'"_s << QByteArray("\"$HOME\"/'$(touch x)'\\'''");
    }

    void remote_path_word()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, word);
        QCOMPARE(::remote_path_word(path), word);
    }

    void job_folder_names()
    {
        const QString name = job_folder_name(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)), 0xabcu);
        QCOMPARE(name, u"velquin-20250304-050607-00000abc"_s);
        QVERIFY(is_job_folder_name(name));
        for (const QString &other :
            {u"velquin"_s, u"."_s, u"velquin-20250304-050607-00000abc/.."_s, u"jobs"_s, QString()})
            QVERIFY2(!is_job_folder_name(other), qPrintable(other));
    }

    void answer_sections_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("plain") << QByteArray(
            "\n" + token + " state\nRUNNING|None\n\n" + token + " output\nline 1\nline 2")
                               << QByteArray("RUNNING|None\n") << QByteArray("line 1\nline 2");
        QTest::newRow("start-up files print first")
            << QByteArray(
                   "Welcome!\n\n" + token + " state\nPENDING|Priority\n\n" + token + " output\n")
            << QByteArray("PENDING|Priority\n") << QByteArray();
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
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two files") << QByteArray(token + " 3 a b\nxyz" + token + " 0 .c\n") << true
                                   << QStringList{u"a b"_s, u".c"_s};
        QTest::newRow("noise first")
            << QByteArray("hello\n" + token + " 2 a\n\n\n") << true << QStringList{u"a"_s};
        QTest::newRow("empty folder") << QByteArray() << true << QStringList();
        QTest::newRow("cut short") << QByteArray(token + " 10 a\nxyz") << false << QStringList();
        QTest::newRow("size not a number")
            << QByteArray(token + " x a\nxyz") << false << QStringList();
        QTest::newRow("bytes after the last file")
            << QByteArray(token + " 1 a\nxyz") << false << QStringList();
    }

    void fetch_stream()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, whole);
        QFETCH(QStringList, names);
        const std::optional<QList<JobFile>> files = parse_fetch_stream(answer, token);
        QCOMPARE(files.has_value(), whole);
        QStringList got;
        for (const JobFile &file : files.value_or(QList<JobFile>()))
            got << file.name;
        QCOMPARE(got, names);
    }

    // The scripts run by a real sh over a real folder, as on a login node.
    void fetch_script_streams_what_xtb_wrote()
    {
        QTemporaryDir home;
        const QString job = u"jobs/velquin-20250304-050607-00000abc"_s;
        QVERIFY(QDir(home.path()).mkpath(job));
        const QString folder = home.filePath(job);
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
        const std::optional<QList<JobFile>> files = parse_fetch_stream(answer, token);
        QVERIFY(files);
        QMap<QString, QByteArray> got;
        for (const JobFile &file : *files)
            got.insert(file.name, file.bytes);
        QCOMPARE(got.keys(), (QStringList{u".xtboptok"_s, u"wbo"_s, u"xtbopt.xyz"_s}));
        QCOMPARE(got.value(u"wbo"_s), binary);
        QVERIFY(!QFile::exists(home.filePath(u"pwned"_s)));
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
        run_sh(submit_script(job, {{u"$(touch pwned)'x.xyz"_s, "3\n\n"}, {u"md.inp"_s, gbk}},
                   {u"--partition=$(touch pwned)"_s}, token)
                + "exit $?\n",
            home.path(), &exit_code);
        QCOMPARE(exit_code, sbatch_refused_status);
        QCOMPARE(read_all(home.filePath(job + u"/md.inp"_s)), gbk);
        QCOMPARE(read_all(home.filePath(job + u"/$(touch pwned)'x.xyz"_s)), QByteArray("3\n\n"));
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
        QVERIFY(script.contains("export GFORTRAN_UNBUFFERED_PRECONNECTED=y\n"
                                "'xtb' '$(touch pwned).xyz' '--chrg' '0' &\n"));
        QVERIFY(script.contains("trap 'record_exit 143; exit 143' TERM\n"));
        QCOMPARE(job_argument_for_file(u"-x.xyz"_s), u"./-x.xyz"_s);
        QCOMPARE(job_argument_for_file(u"x.xyz"_s), u"x.xyz"_s);
    }
};

VELQUIN_TEST(TestClusterScripts)
#include "test_cluster_scripts.moc"
