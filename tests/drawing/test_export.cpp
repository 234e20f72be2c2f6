/*
 * Checks the way from a SMILES text to an XYZ file, mostly by POST requests to a ServerFixture
 * and, for file names and a missing folder, by calling export_smiles directly. Successful
 * conversions run the real obabel and count the atoms in the file it wrote; FakePrograms puts a
 * shell script in its place to bring about failures such as truncated output, a hang or a flood of
 * error text. Most failure tests end by checking that the work folder is empty. The search path
 * and the log belong to the whole process, so tests that change or measure them restore the one
 * and read the other from a noted offset.
 */
#include "drawing/smiles_export.h"
#include "drawing_fixtures.h"
#include "server_fixture.h"
#include "support/fake_program.h"
#include "support/registered_test.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <future>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Gives an empty object when the connection fails, the status is not 200 or the body is no JSON
// object. Its "status" then reads as an empty string, so a test expecting "success" and one
// expecting "error" both fail on it. A failed export itself still answers 200.
QJsonObject post(const ServerFixture &server, const std::string &body,
    const std::string &content_type = "application/json")
{
    const auto answer = server.client().Post("/export_smiles", body, content_type);
    if (!answer || answer->status != 200)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(answer->body)).object();
}

// Going through QJsonDocument escapes quotes and control characters in the text. The result is
// indented and ends in a line break, so its length has to be measured, as the size test does.
std::string smiles_body(const QString &smiles)
{
    return QJsonDocument(QJsonObject{{u"smiles"_s, smiles}}).toJson().toStdString();
}

// The number of atoms an XYZ file declares on its first line, checked against its atom lines.
int atom_count(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Text that is no number gives 0, a count that none of the tests expects.
    const int count = lines.value(0).trimmed().toInt();
    // Atom lines start at the third line, after the count and the title, and hold an element and
    // three coordinates. A line missing at the end reads as empty, has 0 fields instead of 4 and
    // makes the result -1.
    for (int i = 0; i < count; ++i) {
        if (lines.value(2 + i).split(u' ', Qt::SkipEmptyParts).size() != 4)
            return -1;
    }
    return count;
}

QStringList matching(const QStringList &names, const QString &pattern)
{
    return names.filter(QRegularExpression(pattern));
}

// A search path without obabel, for the test that needs it missing.
class PathWithout
{
public:
    PathWithout()
        : m_saved(qgetenv("PATH"))
    {
        // The server runs in threads of this process, so changing the process's PATH changes where
        // it looks for obabel. The old value was saved in the initialiser list, before this line
        // overwrites it.
        qputenv("PATH", m_empty.path().toLocal8Bit());
    }
    // PATH has to be restored for the later tests that run the real obabel.
    ~PathWithout() { qputenv("PATH", m_saved); }

private:
    // An empty folder rather than an empty PATH, so that the search has a valid place to look in
    // and finds nothing there.
    QTemporaryDir m_empty;
    QByteArray m_saved;
};

} // namespace

// The tests that expect a converted molecule set up no fake, so they need a real obabel on the
// search path.
class TestExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogCapture> m_log;

private slots:
    // After QTest has installed its own message handler, which the capture replaces.
    void initTestCase() { m_log = std::make_unique<LogCapture>(); }

    void molecules_are_converted_data()
    {
        QTest::addColumn<QString>("smiles");
        // Hydrogens count although SMILES leaves them out: "O" becomes one oxygen and two
        // hydrogens, 3 atoms, and benzene six carbons and six hydrogens, 12.
        QTest::addColumn<int>("atoms");
        QTest::newRow("water") << u"O"_s << 3;
        QTest::newRow("benzene") << u"c1ccccc1"_s << 12;
        QTest::newRow("caffeine") << u"CN1C=NC2=C1C(=O)N(C(=O)N2C)C"_s << 24;
    }
    void molecules_are_converted()
    {
        QFETCH(QString, smiles);
        QFETCH(int, atoms);
        ServerFixture server;
        // The file name carries the time of the export in whole seconds, so the time is taken
        // before the request and again after it, and the name must lie between the two.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QJsonObject answer = post(server, smiles_body(smiles));
        QCOMPARE(answer.value(u"status"_s).toString(), u"success"_s);
        const QString path = answer.value(u"xyz_path"_s).toString();
        QVERIFY(QFileInfo(path).isAbsolute());
        QCOMPARE(QDir::toNativeSeparators(QFileInfo(path).absolutePath()),
            QDir::toNativeSeparators(server.settings.work_dir));
        const QString name = QFileInfo(path).fileName();
        // The work folder starts empty, so the name has no number added to keep it apart from
        // others.
        QVERIFY2(QRegularExpression(u"^molecule_\\d+\\.xyz$"_s).match(name).hasMatch(),
            qPrintable(name));
        // "molecule_" is 9 characters and ".xyz" 4, together 13: from molecule_123.xyz with its 16
        // characters, mid(9, 3) takes 123.
        const qint64 seconds = name.mid(9, name.size() - 13).toLongLong();
        QVERIFY(seconds >= before && seconds <= QDateTime::currentSecsSinceEpoch());
        QCOMPARE(atom_count(path), atoms);
        QCOMPARE(server.work_files(), QStringList{name}); // no temp_ file left
    }

    // Each failure answers 200 with the failure body and leaves no file: nothing is written
    // before the request is known to hold one SMILES text, and a failed conversion removes what
    // it wrote.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("content_type");
        QTest::addColumn<QString>("message_part");
        QTest::newRow("not json") << QByteArray("smiles=O") << QByteArray("application/json")
                                  << u"JSON"_s;
        // The body is a valid request, so the content type alone causes the refusal.
        QTest::newRow("plain text")
            << QByteArray(R"({"smiles":"O"})") << QByteArray("text/plain") << u"application/json"_s;
        QTest::newRow("json array")
            << QByteArray(R"(["O"])") << QByteArray("application/json") << u"JSON"_s;
        QTest::newRow("no smiles")
            << QByteArray(R"({"smile":"O"})") << QByteArray("application/json") << u"smiles"_s;
        // The message complains about the smiles value, which also shows that a charset after the
        // content type is accepted.
        QTest::newRow("smiles not text")
            << QByteArray(R"({"smiles":7})") << QByteArray("application/json; charset=utf-8")
            << u"smiles"_s;
        // In the raw string, \n is a JSON escape; the server sees a real line break after parsing.
        // The next row does the same with a carriage return.
        QTest::newRow("two molecules on two lines")
            << QByteArray(R"({"smiles":"CCO\nc1ccccc1"})") << QByteArray("application/json")
            << u"一个分子"_s;
        QTest::newRow("two molecules split by a carriage return")
            << QByteArray(R"({"smiles":"CCO\rc1ccccc1"})") << QByteArray("application/json")
            << u"一个分子"_s;
        // Ring 1 and the parenthesis are never closed. The request itself is well formed, so it
        // passes the checks that stop the rows above.
        QTest::newRow("invalid smiles") << QByteArray("{\"smiles\":\"C1CC(\"}")
                                        << QByteArray("application/json") << u"Invalid SMILES"_s;
    }
    void failures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, content_type);
        QFETCH(QString, message_part);
        ServerFixture server;
        const QJsonObject answer = post(server, body.toStdString(), content_type.toStdString());
        QCOMPARE(answer.value(u"status"_s).toString(), u"error"_s);
        QVERIFY2(answer.value(u"message"_s).toString().contains(message_part),
            qPrintable(answer.value(u"message"_s).toString()));
        QVERIFY(!answer.contains(u"xyz_path"_s));
        QCOMPARE(server.work_files(), QStringList());
    }

    void missing_obabel_is_reported()
    {
        ServerFixture server;
        QJsonObject answer;
        {
            // The inner scope keeps the search path empty for the one request and restores it
            // before the checks.
            PathWithout path;
            answer = post(server, smiles_body(u"O"_s));
        }
        QCOMPARE(answer.value(u"status"_s).toString(), u"error"_s);
        QVERIFY(answer.value(u"message"_s).toString().contains(u"obabel"_s));
        QCOMPARE(server.work_files(), QStringList());
    }

    void smiles_is_written_exactly()
    {
        FakePrograms fake;
        const QString seen = QDir(fake.path()).filePath(u"seen.smi"_s);
        // The fake copies its first argument, the SMILES file, to a place outside the work folder
        // and then fails. The copy is still there to be read after the export has removed its own
        // files.
        fake.add(u"obabel"_s, "cp \"$1\" '" + seen.toLocal8Bit() + "'\nexit 1\n");
        ServerFixture server;
        const QJsonObject answer = post(server, smiles_body(u"OCC"_s));
        QCOMPARE(answer.value(u"status"_s).toString(), u"error"_s);
        QFile file(seen);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // No line break is added at the end, and the atoms keep the order they were given in.
        QCOMPARE(file.readAll(), "OCC");
    }

    // obabel ends with status 0 when the disk fills up under it, leaving a file cut short; a fake
    // obabel writes such a file from real output. The export fails and leaves nothing behind.
    void cut_off_output_is_a_failure_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("message_part");
        // Quoted for the shell, since the fixture folder's path may hold spaces. In the scripts
        // below, $3 is the output file the export asked for.
        const QByteArray ethanol
            = "'" + QFile::encodeName(drawing_fixtures) + "/ethanol_gen3d.xyz'";
        QTest::newRow("cut inside a number") << "head -c 300 " + ethanol + " > \"$3\"\n"
                                             << u"断开"_s;
        // Six lines are the count, the title and 4 atoms, where ethanol has 9. Each remaining line
        // is whole, so the shortage shows in comparison with the declared count.
        QTest::newRow("cut at a line end") << "head -n 6 " + ethanol + " > \"$3\"\n"
                                           << u"只有 4 行坐标"_s;
        // The file declares 9 atoms and has no coordinate line at all.
        QTest::newRow("only the atom count") << QByteArray("echo 9 > \"$3\"\n") << u"只有 0 行"_s;
        // Both records are complete; the file is refused because it holds more than the one
        // molecule asked for.
        QTest::newRow("two records") << "cat '" + QFile::encodeName(drawing_fixtures)
                + "/two_molecules_gen3d.xyz' > \"$3\"\n"
                                     << u"一个分子"_s;
    }
    void cut_off_output_is_a_failure()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, message_part);
        FakePrograms fake;
        // The added echo prints a success message and makes the script end with status 0, so the
        // contents of the file are all that can give the failure away.
        fake.add(u"obabel"_s, script + "echo '1 molecule converted' >&2\n");
        ServerFixture server;
        const QJsonObject answer = post(server, smiles_body(u"CCO"_s));
        QCOMPARE(answer.value(u"status"_s).toString(), u"error"_s);
        const QString message = answer.value(u"message"_s).toString();
        QVERIFY2(message.contains(u"XYZ"_s) && message.contains(message_part), qPrintable(message));
        QCOMPARE(server.work_files(), QStringList());
    }

    // An obabel that never ends is killed at the time limit, and the answer says so. Nine such
    // exports at once (the HTTP library alone served eight connections at a time) leave the
    // page served meanwhile.
    void stuck_obabel_is_given_up()
    {
        FakePrograms fake;
        const QDir started(fake.path());
        // $$ is the shell's process number, so each run leaves a marker file of its own to be
        // counted. exec replaces the shell with sleep under the same number, so killing that
        // process ends the sleep too and leaves no child behind.
        fake.add(u"obabel"_s,
            "touch '" + QFile::encodeName(started.path()) + "/started.'$$\nexec sleep 600\n");
        ServerLimits limits;
        limits.obabel_time = 2s;
        ServerFixture server(true, limits);
        // Declared after the server so as to be destroyed before it: if a check returns early, the
        // futures of std::async wait for their requests to end while the server is still running.
        std::vector<std::future<QJsonObject>> answers;
        for (int i = 0; i < 9; ++i) {
            answers.push_back(std::async(
                std::launch::async, [&server] { return post(server, smiles_body(u"CCO"_s)); }));
        }
        // The page is requested once all nine scripts have started; asking earlier could find a
        // free connection and prove nothing.
        QTRY_COMPARE(started.entryList({u"started.*"_s}).size(), 9);
        const auto page = server.client().Get("/");
        QVERIFY(page);
        QCOMPARE(page->status, 200);
        for (auto &future : answers) {
            const QJsonObject answer = future.get();
            QCOMPARE(answer.value(u"status"_s).toString(), u"error"_s);
            // The message names the limit set above, 2 seconds, and not a fixed text.
            QVERIFY2(answer.value(u"message"_s).toString().contains(u"2 秒"_s),
                qPrintable(answer.value(u"message"_s).toString()));
        }
        QCOMPARE(server.work_files(), QStringList());
    }

    // Eight megabytes of error output reach neither the answer nor the log whole.
    void flood_of_error_output_is_cut()
    {
        FakePrograms fake;
        // Eight million x characters without a single line break, so cutting by lines would not
        // shorten the output.
        fake.add(u"obabel"_s, "head -c 8000000 /dev/zero | tr '\\000' x >&2\nexit 1\n");
        ServerFixture server;
        const qint64 offset = m_log->size();
        const auto reply
            = server.client().Post("/export_smiles", smiles_body(u"CCO"_s), "application/json");
        QVERIFY(reply);
        // Twice the limit leaves room for the JSON and the message around the shortened text, and
        // is still far below the eight million bytes written.
        QVERIFY2(reply->body.size() < 2 * max_obabel_error_text,
            qPrintable(QString::number(reply->body.size())));
        const QJsonObject answer
            = QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
        QCOMPARE(answer.value(u"status"_s).toString(), u"error"_s);
        // The message says that bytes were left out, so a shortened text cannot be taken for the
        // whole one.
        QVERIFY(answer.value(u"message"_s).toString().contains(u"字节未显示"_s));
        // The extra 4096 bytes are for the other records of the request, such as its headers and
        // body.
        QVERIFY(m_log->size() - offset < 2 * max_obabel_error_text + 4096);
        QCOMPARE(server.work_files(), QStringList());
    }

    // obabel's error output echoes the SMILES text, terminal escapes and all; the log holds it as
    // records of its own form.
    void obabel_output_is_logged_as_records()
    {
        ServerFixture server;
        const qint64 offset = m_log->size();
        const QJsonObject answer = post(server, smiles_body(u"CC\x1b[31mO"_s));
        QCOMPARE(answer.value(u"status"_s).toString(), u"error"_s);
        const QStringList lines = m_log->records_since(offset);
        // Every line is checked, without app_records, because a piece of obabel's output that
        // broke out of its record would appear as a line of its own.
        for (const QString &line : lines)
            QVERIFY2(is_log_record(line), qPrintable(line));
        QVERIFY(lines.contains(
            u"INFO:obabel:  SMILES string contains a character '\\u001b' which is invalid"_s));
    }

    void over_large_body_is_refused_unwritten_data()
    {
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("accepted");
        // The padding is counted from the real length of the body, so base + (max_export_body -
        // base) is the limit exactly, and one more is the smallest size to be refused.
        const int base = int(smiles_body(u"O"_s).size());
        QTest::newRow("exactly 1 MiB") << int(max_export_body) - base << true;
        QTest::newRow("one byte over") << int(max_export_body) - base + 1 << false;
        QTest::newRow("far over") << 4 * int(max_export_body) << false;
    }
    void over_large_body_is_refused_unwritten()
    {
        QFETCH(int, padding);
        QFETCH(bool, accepted);
        ServerFixture server;
        // Spaces after a JSON value are allowed, so the padded body stays valid and its size alone
        // decides.
        const std::string body = smiles_body(u"O"_s) + std::string(size_t(padding), ' ');
        const QJsonObject answer = post(server, body);
        QCOMPARE(answer.value(u"status"_s).toString(), accepted ? u"success"_s : u"error"_s);
        if (!accepted) {
            QVERIFY(answer.value(u"message"_s).toString().contains(u"1 MiB"_s));
            QCOMPARE(server.work_files(), QStringList());
        }
        // The connection's remaining bytes do not disturb the next request.
        QCOMPARE(server.client().Get("/")->status, 200);
    }

    void ten_exports_at_once_keep_apart()
    {
        ServerFixture server;
        std::vector<std::future<QJsonObject>> answers;
        for (int i = 0; i < 10; ++i) {
            // i is captured by value because the loop goes on changing it while the requests run.
            // The texts go from C, methane with 5 atoms, to ten carbons with 32, so a mixed-up
            // answer shows in the atom count.
            answers.push_back(std::async(std::launch::async,
                [&server, i] { return post(server, smiles_body(QString(i + 1, u'C'))); }));
        }
        QSet<QString> paths;
        for (int i = 0; i < 10; ++i) {
            const QJsonObject answer = answers[size_t(i)].get();
            QCOMPARE(answer.value(u"status"_s).toString(), u"success"_s);
            const QString path = answer.value(u"xyz_path"_s).toString();
            paths.insert(path);
            // i + 1 carbons with 2(i + 1) + 2 hydrogens: each answer names its own molecule.
            QCOMPARE(atom_count(path), 3 * (i + 1) + 2);
        }
        // A set drops duplicates, so ten entries mean that no two answers named the same file.
        QCOMPARE(paths.size(), 10);
        const QStringList files = server.work_files();
        QCOMPARE(files.size(), 10);
        // The filter keeps the names that match, so getting the whole list back means that no
        // temporary file is left. The number at the end is optional because exports that fall in
        // the same second need one.
        QCOMPARE(matching(files, u"^molecule_\\d+(_\\d+)?\\.xyz$"_s), files);
    }

    // Exports of one second get names of their own, and never replace a file already there.
    void same_second_names_stay_unique()
    {
        QTemporaryDir folder;
        const QString work_dir = folder.path();
        // The plain name for second 100 is taken by a result and the number 1 by a temporary file;
        // either kind is enough to rule a name out.
        ServerFixture::write(QDir(work_dir).filePath(u"molecule_100.xyz"_s), "kept");
        ServerFixture::write(QDir(work_dir).filePath(u"temp_100_1.smi"_s), "kept");
        // The last argument is the time in seconds, fixed at 100 so that both exports ask for the
        // same name.
        const ExportResult first
            = export_smiles("application/json", R"({"smiles":"O"})", work_dir, 100);
        const ExportResult second
            = export_smiles("application/json", R"({"smiles":"N"})", work_dir, 100);
        QVERIFY(first.success && second.success);
        // The plain name and _1 are taken, so the first export gets _2; its result then occupies
        // that name and the second gets _3.
        QCOMPARE(QFileInfo(first.xyz_path).fileName(), u"molecule_100_2.xyz"_s);
        QCOMPARE(QFileInfo(second.xyz_path).fileName(), u"molecule_100_3.xyz"_s);
        // Water has 3 atoms and ammonia 4, so each result holds its own molecule.
        QCOMPARE(atom_count(first.xyz_path), 3);
        QCOMPARE(atom_count(second.xyz_path), 4);
        QFile kept(QDir(work_dir).filePath(u"molecule_100.xyz"_s));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), "kept");
        QVERIFY(QFileInfo::exists(QDir(work_dir).filePath(u"temp_100_1.smi"_s)));
    }

    void missing_work_folder_is_a_failure()
    {
        QTemporaryDir folder;
        const QString gone = QDir(folder.path()).filePath(u"gone"_s);
        const ExportResult result
            = export_smiles("application/json", R"({"smiles":"O"})", gone, 100);
        QVERIFY(!result.success);
        QVERIFY(!result.message.isEmpty());
        // The export reports the missing folder and does not create it; creating the work folder
        // is left to drawing_settings.
        QVERIFY(!QFileInfo::exists(gone));
    }
};

VELQUIN_TEST(TestExport)
#include "test_export.moc"
