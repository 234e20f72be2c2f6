/*
 * Drives a real drawing server over HTTP and checks its answers for the page, static files,
 * unknown paths, wrong methods and Host headers, along with the log records a request leaves. The
 * request tests start a ServerFixture of their own, so port and folders are fresh in each run,
 * while one LogCapture made in initTestCase collects the log of the whole process. A log test
 * therefore notes the log's size before its request and reads what was appended after it, through
 * app_records. The last tests call DrawingServer::bind and drawing_settings directly, for a port
 * in use and for the folder rules.
 */
#include "drawing/failure.h"
#include "server_fixture.h"
#include "support/registered_test.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The records of the app logger only: the HTTP server's request lines may come in between.
QStringList app_records(const QStringList &lines)
{
    // Lines before the first app record are dropped, as they have no record to join. For example
    // "ERROR:app:Full traceback:" followed by two trace lines comes back as one entry of three
    // lines, so the tests can count records whatever the length of a trace.
    QStringList records;
    for (const QString &line : lines) {
        if (line.startsWith(u"DEBUG:app:"_s) || line.startsWith(u"ERROR:app:"_s)
            || line.startsWith(u"INFO:app:"_s) || line.startsWith(u"WARNING:app:"_s))
            records << line;
        else if (!line.startsWith(u"INFO:server:"_s) && !records.isEmpty())
            records.last() += u'\n' + line; // a trace line belongs to the record before it
    }
    return records;
}

// value(0) gives an empty string for an empty list, where indexing would assert, so the caller's
// check on the text fails in the ordinary way.
QString header_of(const QStringList &records)
{
    return records.value(0);
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds, and
// the fetched names and types must match the columns declared there.
class TestDrawingServer : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogCapture> m_log;
    // Valid from initTestCase on, which Qt Test runs before the first test function.
    LogCapture &log() { return *m_log; }

private slots:
    // After QTest has installed its own message handler, which the capture replaces.
    void initTestCase() { m_log = std::make_unique<LogCapture>(); }

    void page_is_served_as_utf8_html()
    {
        ServerFixture server;
        const qint64 offset = log().size();
        const auto answer = server.client().Get("/");
        QVERIFY(answer);
        QCOMPARE(answer->status, 200);
        QCOMPARE(answer->get_header_value("Content-Type"), "text/html; charset=utf-8");
        // The page holds Chinese text, so comparing bytes also shows that the template went out
        // with its UTF-8 unchanged.
        QCOMPARE(QByteArray::fromStdString(answer->body), ServerFixture::page);

        const QStringList records = app_records(log().records_since(offset));
        // A rendered page leaves exactly these four app records in this order: headers, body,
        // template folder, template list. A new app record on this path changes the count here and
        // in the two failure tests below.
        QCOMPARE(records.size(), 4);
        QVERIFY(records[0].startsWith(u"DEBUG:app:Headers: "_s));
        QCOMPARE(records[1], u"DEBUG:app:Body: "_s);
        // The log writes the folder in the platform's own form, so the expected path needs the
        // same conversion to match on Windows.
        QCOMPARE(records[2],
            u"DEBUG:app:Template folder: "_s
                + QDir::toNativeSeparators(QDir(server.folder.path()).filePath(u"templates"_s)));
        QCOMPARE(records[3], u"DEBUG:app:Available templates: ['chemdoodle.html']"_s);
    }

    void missing_template_answers_500_with_trace()
    {
        ServerFixture server(false);
        // The fixture made with false has no templates folder. The test adds one holding a
        // different file, so that listing the folder succeeds and the failure comes from the
        // missing page itself.
        QDir(server.folder.path()).mkpath(u"templates"_s);
        ServerFixture::write(server.folder.filePath(u"templates/other.html"_s), "x");
        const qint64 offset = log().size();
        const auto answer = server.client().Get("/");
        QVERIFY(answer);
        QCOMPARE(answer->status, 500);
        QVERIFY(answer->body.starts_with("Error: "));
        // "Error: " is 7 characters long; what follows it is the description, which must turn up
        // again in the error record and at the end of the trace.
        const QString description = QString::fromStdString(answer->body.substr(7));
        QVERIFY(description.contains(u"chemdoodle.html"_s));

        const QStringList records = app_records(log().records_since(offset));
        // Headers, body, folder, list, error and traceback make six; app_records has folded the
        // trace lines into the sixth.
        QCOMPARE(records.size(), 6);
        QVERIFY(records[2].startsWith(u"DEBUG:app:Template folder: "_s));
        QCOMPARE(records[3], u"DEBUG:app:Available templates: ['other.html']"_s);
        QCOMPARE(records[4], u"ERROR:app:Error rendering template: "_s + description);
        const QStringList trace = records[5].split(u'\n');
        QCOMPARE(trace[0], u"ERROR:app:Full traceback:"_s);
        // The heading, at least one line of trace and the closing line with the description.
        QVERIFY(trace.size() >= 3);
        QVERIFY(trace.last().endsWith(description));
    }

    void missing_template_folder_fails_before_listing()
    {
        // No templates folder at all this time, unlike the test above.
        ServerFixture server(false);
        const qint64 offset = log().size();
        const auto answer = server.client().Get("/");
        QVERIFY(answer);
        QCOMPARE(answer->status, 500);
        QVERIFY(answer->body.starts_with("Error: "));

        const QStringList records = app_records(log().records_since(offset));
        // One record fewer than with an existing folder: the list of templates is absent, and the
        // error follows the folder's record directly.
        QCOMPARE(records.size(), 5);
        QVERIFY(records[2].startsWith(u"DEBUG:app:Template folder: "_s));
        QVERIFY(records[3].startsWith(u"ERROR:app:Error rendering template: "_s));
        // The line break after the heading shows that at least one trace line was joined to this
        // record.
        QVERIFY(records[4].startsWith(u"ERROR:app:Full traceback:\n"_s));
    }

    void static_file_is_served()
    {
        ServerFixture server;
        const auto answer = server.client().Get("/static/sub/hello.txt");
        QVERIFY(answer);
        QCOMPARE(answer->status, 200);
        QCOMPARE(answer->body, "hello");
    }

    void paths_outside_the_static_folder_are_not_served_data()
    {
        QTest::addColumn<QByteArray>("path");
        // The fixture writes secret.txt beside the static folder, which is where the dotted rows
        // lead. Its client has URL encoding turned off, so the server receives these spellings
        // exactly as they stand here.
        QTest::newRow("dot dot") << QByteArray("/static/../secret.txt");
        QTest::newRow("dot dot below") << QByteArray("/static/sub/../../secret.txt");
        QTest::newRow("encoded dots") << QByteArray("/static/%2e%2e/secret.txt");
        QTest::newRow("encoded slash") << QByteArray("/static/..%2fsecret.txt");
        QTest::newRow("backslash") << QByteArray("/static/..\\secret.txt");
        QTest::newRow("encoded backslash") << QByteArray("/static/..%5csecret.txt");
        QTest::newRow("absolute") << QByteArray("/static//etc/passwd");
        QTest::newRow("colon") << QByteArray("/static/c:secret.txt");
        // The part before the encoded NUL names an existing file, so a path cut off at that byte
        // would be answered with 200.
        QTest::newRow("nul") << QByteArray("/static/sub/hello.txt%00.png");
        // The folder exists, but a folder is no file to serve and counts as not found.
        QTest::newRow("folder") << QByteArray("/static/sub");
    }
    void paths_outside_the_static_folder_are_not_served()
    {
        QFETCH(QByteArray, path);
        ServerFixture server;
        const auto answer = server.client().Get(path.toStdString());
        QVERIFY(answer);
        QCOMPARE(answer->status, 404);
        // The word is both the file's content and part of its name, so an error page that repeated
        // the requested path would fail here too.
        QVERIFY(answer->body.find("secret") == std::string::npos);
    }

    void unknown_paths_and_methods_data()
    {
        // A known path with a method it does not take answers 405 and lists the methods it does
        // take; an unknown path answers 404 whatever the method. An empty allow column means that
        // no Allow header is expected.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("allow");
        QTest::newRow("unknown path")
            << QByteArray("GET") << QByteArray("/nothing") << 404 << QByteArray();
        QTest::newRow("unknown post")
            << QByteArray("POST") << QByteArray("/nothing") << 404 << QByteArray();
        QTest::newRow("get export")
            << QByteArray("GET") << QByteArray("/export_smiles") << 405 << QByteArray("POST");
        QTest::newRow("put export")
            << QByteArray("PUT") << QByteArray("/export_smiles") << 405 << QByteArray("POST");
        QTest::newRow("post page")
            << QByteArray("POST") << QByteArray("/") << 405 << QByteArray("GET, HEAD");
        QTest::newRow("delete page")
            << QByteArray("DELETE") << QByteArray("/") << 405 << QByteArray("GET, HEAD");
        QTest::newRow("options page")
            << QByteArray("OPTIONS") << QByteArray("/") << 405 << QByteArray("GET, HEAD");
        // HEAD is taken wherever the page takes GET, as the Allow value of the rows above also
        // says.
        QTest::newRow("head page") << QByteArray("HEAD") << QByteArray("/") << 200 << QByteArray();
    }
    void unknown_paths_and_methods()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, allow);
        ServerFixture server;
        const bool with_body = method == "POST" || method == "PUT" || method == "DELETE";
        const auto response = server.send(method, path, with_body ? "{}" : "");
        QVERIFY(response);
        QCOMPARE(response->status, status);
        // A header that is absent reads as an empty string, which is what the 404 and 200 rows
        // compare with.
        QCOMPARE(QByteArray::fromStdString(response->get_header_value("Allow")), allow);
    }

    // Every request, whatever it reaches, is logged first with its header lines and its body.
    void every_request_is_logged_first_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        // The body as the log shows it, which differs from the sent one where characters are
        // escaped.
        QTest::addColumn<QString>("logged_body");
        QTest::newRow("page") << QByteArray("GET") << QByteArray("/") << QByteArray() << QString();
        QTest::newRow("static file") << QByteArray("GET") << QByteArray("/static/sub/hello.txt")
                                     << QByteArray() << QString();
        QTest::newRow("unknown path")
            << QByteArray("GET") << QByteArray("/nothing") << QByteArray() << QString();
        QTest::newRow("wrong method")
            << QByteArray("PUT") << QByteArray("/") << QByteArray("abc") << u"abc"_s;
        QTest::newRow("unknown post")
            << QByteArray("POST") << QByteArray("/nothing") << QByteArray("x=1") << u"x=1"_s;
        QTest::newRow("export") << QByteArray("POST") << QByteArray("/export_smiles")
                                << QByteArray("{\"smile\":1}") << u"{\"smile\":1}"_s;
        // The sent body holds a real line break and one backslash. Written raw, its second line
        // would pass for a record of the app logger; with the break logged as the two characters
        // \n and the backslash doubled, the body stays on one line and can still be read back
        // unambiguously.
        QTest::newRow("escaped body")
            << QByteArray("POST") << QByteArray("/export_smiles")
            << QByteArray("a\nERROR:app:forged\\") << u"a\\nERROR:app:forged\\\\"_s;
    }
    void every_request_is_logged_first()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, logged_body);
        ServerFixture server;
        const qint64 offset = log().size();
        // This checks that an answer came, not its status, which differs from row to row.
        QVERIFY(server.send(method, path, body.toStdString(),
            {{"Cookie", "session=s3cr3t"}, {"Authorization", "Basic czNjcjN0"},
                {"X-Velquin", "drawn"}}));

        const QStringList records = app_records(log().records_since(offset));
        // What follows the first two records depends on the path, so there is a lower limit here
        // and no exact count.
        QVERIFY(records.size() >= 2);
        const QString headers = header_of(records);
        QVERIFY(headers.startsWith(u"DEBUG:app:Headers: "_s));
        // The line ends between headers are logged as the visible characters \r\n, which keeps all
        // the headers in one record.
        QVERIFY(headers.contains(u"Host: "_s + server.host() + u"\\r\\n"_s));
        QVERIFY(headers.contains(u"X-Velquin: drawn\\r\\n"_s));
        // Header names stay in the log and the values of these two are replaced; X-Velquin above
        // shows that an ordinary header keeps its value.
        QVERIFY(headers.contains(u"Cookie: [redacted]\\r\\n"_s));
        QVERIFY(headers.contains(u"Authorization: [redacted]\\r\\n"_s));
        QVERIFY(!headers.contains(u"s3cr3t"_s) && !headers.contains(u"czNjcjN0"_s));
        // The client sent no header of this name, so the log must not show one.
        QVERIFY(!headers.contains(u"REMOTE_ADDR"_s));
        QCOMPARE(records[1], u"DEBUG:app:Body: "_s + logged_body);
    }

    void foreign_host_is_refused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        // %1 stands for the fixture's port, known once the server is bound; a value without it is
        // sent as it stands.
        QTest::addColumn<QString>("host");
        QTest::newRow("rebound name page")
            << QByteArray("GET") << QByteArray("/") << u"evil.example:%1"_s;
        QTest::newRow("rebound name export")
            << QByteArray("POST") << QByteArray("/export_smiles") << u"evil.example:%1"_s;
        // The name is right in this row and the next; the port is wrong or absent, which is enough
        // to be refused.
        QTest::newRow("other port") << QByteArray("GET") << QByteArray("/") << u"localhost:1"_s;
        QTest::newRow("no port") << QByteArray("GET") << QByteArray("/") << u"localhost"_s;
        // Ending in an accepted name is not enough, the whole name has to match. The row also
        // shows that static files are covered by the check.
        QTest::newRow("suffix") << QByteArray("GET") << QByteArray("/static/sub/hello.txt")
                                << u"evil.localhost:%1"_s;
    }
    void foreign_host_is_refused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QString, host);
        ServerFixture server;
        const QString value = host.contains(u"%1"_s) ? host.arg(server.port) : host;
        httplib::Headers headers = {{"Host", value.toStdString()}};
        std::string body;
        // The export request is valid in all but its Host, so a 403 can be put down to that
        // header, and the empty work folder shows that no file was left by a conversion.
        if (method == "POST") {
            headers.emplace("Content-Type", "application/json");
            body = R"({"smiles":"O"})";
        }
        const auto response = server.send(method, path, body, headers);
        QVERIFY(response);
        QCOMPARE(response->status, 403);
        QVERIFY(server.work_files().isEmpty());
    }

    void own_host_names_are_accepted_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("localhost") << u"localhost:%1"_s;
        QTest::newRow("loopback") << u"127.0.0.1:%1"_s;
        // The client still connects over IPv4; it is the Host header alone that varies between the
        // rows.
        QTest::newRow("ipv6 loopback") << u"[::1]:%1"_s;
    }
    void own_host_names_are_accepted()
    {
        QFETCH(QString, host);
        ServerFixture server;
        const auto answer
            = server.client().Get("/", {{"Host", host.arg(server.port).toStdString()}});
        QVERIFY(answer);
        QCOMPARE(answer->status, 200);
    }

    void second_server_on_the_port_fails_to_bind()
    {
        ServerFixture server;
        // The second server has the same settings and is never served; the clash must come from
        // bind, and the first server must go on answering afterwards.
        DrawingServer second(server.settings);
        QVERIFY_THROWS_EXCEPTION(Failure, second.bind(server.port));
        const auto answer = server.client().Get("/");
        QVERIFY(answer);
        QCOMPARE(answer->status, 200);
    }

    void settings_follow_the_executable_folder()
    {
        QTemporaryDir folder;
        const QString before = QDir::currentPath();
        // The current folder is moved elsewhere to show that the settings come from the folder
        // passed in. It belongs to the whole process and is put back before the checks, because a
        // failing QCOMPARE returns at once and would leave later tests in the wrong folder.
        QDir::setCurrent(QDir::tempPath());
        const DrawingSettings settings = drawing_settings({folder.path(), {}});
        QDir::setCurrent(before);
        QCOMPARE(settings.base_path, QDir(folder.path()).absolutePath());
        QCOMPARE(settings.work_dir, QDir(folder.path()).filePath(u"molecules"_s));
        QCOMPARE(settings.base_dir, settings.base_path);
        // Nothing in the test makes this folder, so drawing_settings has to create it.
        QVERIFY(QFileInfo(settings.work_dir).isDir());
    }

    void work_folder_that_cannot_be_created_fails()
    {
        QTemporaryDir folder;
        // A plain file takes the name the work folder needs, so the folder cannot be made and the
        // call has to throw.
        ServerFixture::write(folder.filePath(u"molecules"_s), "a file, not a folder");
        QVERIFY_THROWS_EXCEPTION(Failure, drawing_settings({folder.path(), {}}));
    }
};

// A class with Q_OBJECT defined in a source file needs moc's output included after it, hence the
// last line.
VELQUIN_TEST(TestDrawingServer)
#include "test_drawing_server.moc"
