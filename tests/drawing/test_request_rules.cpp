/*
 * Checks the rules by which the drawing server judges requests, writes its log and names and
 * verifies exported files. The rules are called directly as free functions on bytes and strings,
 * with no server, socket or obabel process started. The tests follow a request roughly in order:
 * host, media type and route, then log text, the reading of a request head, and last the XYZ
 * output and file names. Apart from one test with a single fixed input, each has a table of rows
 * that pairs an input with the exact expected result.
 */
#include "drawing/drawing_log.h"
#include "drawing/request_head.h"
#include "drawing/request_rules.h"
#include "drawing/smiles_export.h"
#include "drawing/xyz_record.h"
#include "drawing_fixtures.h"
#include "support/registered_test.h"

#include <QBuffer>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// A file that can't be opened gives an empty array, the same as an empty file, so callers have to
// check the content before they build on it.
QByteArray fixture(const QString &name)
{
    QFile file(drawing_fixtures + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first `count` lines of `text`, each with its line end.
QByteArray first_lines(const QByteArray &text, int count)
{
    // `end` stands just past the last line end found: for "9\nabc\n" and a count of 1 it becomes
    // 2. The text must hold at least `count` line ends, since a failed search gives -1, which sets
    // `end` back to 0 and starts over.
    qsizetype end = 0;
    for (int i = 0; i < count; ++i)
        end = text.indexOf('\n', end) + 1;
    return text.first(end);
}

} // namespace

// Qt Test runs a slot ending in _data first, then the slot of the same name once for each row.
// QFETCH finds a column by its name, so variable and column must agree in name and type.
class TestRequestRules : public QObject
{
    Q_OBJECT

private slots:
    // A host is accepted only when the whole value matches, name and port together. Capitals don't
    // matter, but the port must be there and be exactly 5000, so neither 5001 nor 50000 passes.
    void own_host_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("own");
        QTest::newRow("localhost") << QByteArray("localhost:5000") << true;
        QTest::newRow("localhost capitals") << QByteArray("LocalHost:5000") << true;
        QTest::newRow("ipv4 loopback") << QByteArray("127.0.0.1:5000") << true;
        QTest::newRow("ipv6 loopback") << QByteArray("[::1]:5000") << true;
        QTest::newRow("other port") << QByteArray("localhost:5001") << false;
        QTest::newRow("port prefix") << QByteArray("localhost:50000") << false;
        QTest::newRow("no port") << QByteArray("localhost") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("rebound name") << QByteArray("attacker.example:5000") << false;
        QTest::newRow("subdomain") << QByteArray("x.localhost:5000") << false;
        QTest::newRow("other loopback") << QByteArray("127.0.0.2:5000") << false;
        QTest::newRow("user part") << QByteArray("localhost@evil:5000") << false;
    }
    void own_host()
    {
        QFETCH(QByteArray, host);
        QFETCH(bool, own);
        QCOMPARE(is_own_host(host, 5000), own);
    }

    // Parameters after the semicolon and the case of letters don't count. A "+json" suffix is
    // accepted, while "text/json" and a missing type are refused.
    void json_media_type_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("json");
        QTest::newRow("plain") << QByteArray("application/json") << true;
        QTest::newRow("charset") << QByteArray("application/json; charset=utf-8") << true;
        QTest::newRow("capitals") << QByteArray("Application/JSON") << true;
        QTest::newRow("suffix") << QByteArray("application/ld+json") << true;
        QTest::newRow("text") << QByteArray("text/plain") << false;
        QTest::newRow("form") << QByteArray("application/x-www-form-urlencoded") << false;
        QTest::newRow("text json") << QByteArray("text/json") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void json_media_type()
    {
        QFETCH(QByteArray, type);
        QFETCH(bool, json);
        QCOMPARE(is_json_media_type(type), json);
    }

    // The kind travels as an int, which Qt's test data can hold without registering the enum.
    // `allow` lists the methods the path does accept and is empty unless the kind is
    // MethodNotAllowed.
    void routes_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("allow");
        QTest::newRow("page") << QByteArray("GET") << QByteArray("/") << int(Route::Index)
                              << QByteArray();
        QTest::newRow("page head")
            << QByteArray("HEAD") << QByteArray("/") << int(Route::Index) << QByteArray();
        QTest::newRow("page post") << QByteArray("POST") << QByteArray("/")
                                   << int(Route::MethodNotAllowed) << QByteArray("GET, HEAD");
        QTest::newRow("export") << QByteArray("POST") << QByteArray("/export_smiles")
                                << int(Route::ExportSmiles) << QByteArray();
        QTest::newRow("export get") << QByteArray("GET") << QByteArray("/export_smiles")
                                    << int(Route::MethodNotAllowed) << QByteArray("POST");
        // Paths are matched exactly: one slash more and the export is unknown, whatever the
        // method.
        QTest::newRow("export slash") << QByteArray("POST") << QByteArray("/export_smiles/")
                                      << int(Route::NotFound) << QByteArray();
        QTest::newRow("static") << QByteArray("GET") << QByteArray("/static/jsme/a.js")
                                << int(Route::StaticFile) << QByteArray();
        QTest::newRow("static delete") << QByteArray("DELETE") << QByteArray("/static/a.js")
                                       << int(Route::MethodNotAllowed) << QByteArray("GET, HEAD");
        // Backslashes, drive colons and NUL bytes make a static path unknown already at routing,
        // before any file is looked up.
        QTest::newRow("static backslash") << QByteArray("GET") << QByteArray("/static/..\\x")
                                          << int(Route::NotFound) << QByteArray();
        QTest::newRow("static drive") << QByteArray("GET") << QByteArray("/static/C:/x")
                                      << int(Route::NotFound) << QByteArray();
        // The size is given because the constructor would otherwise stop at the NUL. Ten bytes are
        // "/static/a" and the NUL itself.
        QTest::newRow("static nul") << QByteArray("GET") << QByteArray("/static/a\0b", 10)
                                    << int(Route::NotFound) << QByteArray();
        QTest::newRow("static bare")
            << QByteArray("GET") << QByteArray("/static") << int(Route::NotFound) << QByteArray();
        QTest::newRow("other") << QByteArray("GET") << QByteArray("/index.html")
                               << int(Route::NotFound) << QByteArray();
    }
    void routes()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(int, kind);
        QFETCH(QByteArray, allow);
        const Route route = route_request(method, path);
        QCOMPARE(int(route.kind), kind);
        QCOMPARE(route.allow, allow);
    }

    // Whatever the bytes hold, the result has to stay on one log line and be readable without
    // ambiguity, while ordinary text, Chinese included, passes unchanged.
    void log_escaping_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray(R"({"smiles":"CCO"})") << uR"({"smiles":"CCO"})"_s;
        QTest::newRow("line ends") << QByteArray("a\r\nb") << u"a\\r\\nb"_s;
        // The input holds a backslash and the letter n, not a line end. Doubling the backslash
        // keeps it apart from the escaped line end in the row above.
        QTest::newRow("backslash") << QByteArray("a\\nb") << u"a\\\\nb"_s;
        QTest::newRow("tab and nul") << QByteArray("a\tb\0c", 5) << u"a\\tb\\u0000c"_s;
        QTest::newRow("escape char") << QByteArray("\x1b[31m") << u"\\u001b[31m"_s;
        QTest::newRow("chinese") << QByteArray("分子") << u"分子"_s;
        // U+2028 counts as a line break for some readers of text, so it is escaped although it is
        // no ASCII control character.
        QTest::newRow("line separator") << QByteArray("a\u2028b") << u"a\\u2028b"_s;
        // A byte that is no valid UTF-8 turns into the replacement character, so the rest of the
        // text still reaches the log.
        QTest::newRow("invalid utf8") << QByteArray("a\xff") << u"a\ufffd"_s;
    }
    void log_escaping()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(escape_for_log(bytes), text);
    }

    // The line end of a header appears as the visible characters \r\n, so several headers can
    // share one log line. Secret values are replaced, while the name stays as it was sent.
    void header_lines_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("line");
        QTest::newRow("host") << QByteArray("Host") << QByteArray("localhost:5000")
                              << u"Host: localhost:5000\\r\\n"_s;
        QTest::newRow("cookie") << QByteArray("Cookie") << QByteArray("sid=abc")
                                << u"Cookie: [redacted]\\r\\n"_s;
        QTest::newRow("cookie lower case")
            << QByteArray("cookie") << QByteArray("sid=abc") << u"cookie: [redacted]\\r\\n"_s;
        QTest::newRow("authorization") << QByteArray("Authorization") << QByteArray("Bearer t")
                                       << u"Authorization: [redacted]\\r\\n"_s;
        QTest::newRow("proxy authorization")
            << QByteArray("Proxy-Authorization") << QByteArray("Basic x")
            << u"Proxy-Authorization: [redacted]\\r\\n"_s;
        // Redaction goes by the whole name without regard to case; a name that merely contains
        // "Cookie" keeps its value.
        QTest::newRow("set-cookie-like name")
            << QByteArray("X-Cookie-Hint") << QByteArray("on") << u"X-Cookie-Hint: on\\r\\n"_s;
    }
    void header_lines()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(QString, line);
        QCOMPARE(header_lines_for_log({{name, value}}), line);
    }

    // A line is level, category and message joined by colons, with one line feed added even after
    // a message that ends in a blank. Critical messages are labelled ERROR.
    void log_lines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("debug") << int(QtDebugMsg) << QByteArray("app") << u"Body: "_s
                               << QByteArray("DEBUG:app:Body: \n");
        QTest::newRow("info") << int(QtInfoMsg) << QByteArray("server") << u"up"_s
                              << QByteArray("INFO:server:up\n");
        QTest::newRow("warning") << int(QtWarningMsg) << QByteArray("qt.core") << u"w"_s
                                 << QByteArray("WARNING:qt.core:w\n");
        // Unlike escape_for_log(), log_line() lets line feeds through, so a trace keeps its lines.
        QTest::newRow("error with trace")
            << int(QtCriticalMsg) << QByteArray("app") << u"Full traceback:\n  File x"_s
            << QByteArray("ERROR:app:Full traceback:\n  File x\n");
        QTest::newRow("utf8") << int(QtDebugMsg) << QByteArray("app") << u"分子"_s
                              << QByteArray("DEBUG:app:分子\n");
        QTest::newRow("terminal escape") << int(QtInfoMsg) << QByteArray("obabel") << u"a\x1b[2Jb"_s
                                         << QByteArray("INFO:obabel:a\\u001b[2Jb\n");
        // A lone carriage return would move a terminal back to the start of the line and let the
        // rest overwrite it, so it is escaped even where line feeds are kept.
        QTest::newRow("carriage return in a trace")
            << int(QtCriticalMsg) << QByteArray("app") << u"Failure\n  File x\rERROR:app:y"_s
            << QByteArray("ERROR:app:Failure\n  File x\\rERROR:app:y\n");
    }
    void log_lines()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, category);
        QFETCH(QString, message);
        QFETCH(QByteArray, line);
        QCOMPARE(log_line(QtMsgType(type), category.constData(), message), line);
    }

    void access_records_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("record");
        QTest::newRow("plain") << QByteArray("GET / HTTP/1.1") << 200
                               << u"127.0.0.1 \"GET / HTTP/1.1\" 200"_s;
        // The request line may contain what QString::arg() takes for place markers. It must come
        // out untouched, with the status still in its own place.
        QTest::newRow("placeholders") << QByteArray("GET /%1%2%L1 HTTP/1.1") << 404
                                      << u"127.0.0.1 \"GET /%1%2%L1 HTTP/1.1\" 404"_s;
        QTest::newRow("control characters")
            << QByteArray("GET /a\r\nINFO:server:x HTTP/1.1") << 404
            << u"127.0.0.1 \"GET /a\\r\\nINFO:server:x HTTP/1.1\" 404"_s;
        // A connection can be answered before any request line was read; the record then has empty
        // quotes.
        QTest::newRow("nothing read") << QByteArray() << 503 << u"127.0.0.1 \"\" 503"_s;
    }
    void access_records()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, status);
        QFETCH(QString, record);
        QCOMPARE(access_record("127.0.0.1", line, status), record);
    }

    // What the server makes of a request head received so far; `length` and `content_length`
    // are -1 where they do not apply.
    void request_heads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("content_length");
        const QByteArray get = "GET / HTTP/1.1\r\nHost: localhost:5000\r\n\r\n";
        const int complete = RequestHead::Complete;
        const int refused = RequestHead::Refused;
        // The length counts the head with its closing blank line, so it is also the offset at
        // which a body or a further request begins. Status is 0 unless the head is refused.
        QTest::newRow("get") << get << complete << 0 << get.size() << qint64(-1);
        // Bare line feeds end lines as well: 15 bytes for the request line, 8 for the host and 1
        // for the blank line make 24.
        QTest::newRow("line feeds alone") << QByteArray("GET / HTTP/1.1\nHost: a\n\n") << complete
                                          << 0 << qint64(24) << qint64(-1);
        // Dropping the last two bytes removes the blank line. The fields are whole, but more could
        // follow, so the answer is to wait and not to refuse.
        QTest::newRow("not yet ended")
            << get.chopped(2) << int(RequestHead::Incomplete) << 0 << qint64(-1) << qint64(-1);
        QTest::newRow("nothing yet")
            << QByteArray() << int(RequestHead::Incomplete) << 0 << qint64(-1) << qint64(-1);
        QTest::newRow("another request behind")
            << get + get << complete << 0 << get.size() << qint64(-1);
        const QByteArray post
            = "POST /export_smiles HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\n";
        // The three body bytes are left out of the head's length and show up only as the declared
        // content length.
        QTest::newRow("body behind") << post + "abc" << complete << 0 << post.size() << qint64(3);
        QTest::newRow("chunked") << QByteArray(
            "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                                 << complete << 0 << qint64(47) << qint64(-1);
        // These 99 fields and the Host line make exactly 100, the highest number accepted.
        QByteArray fields;
        for (int i = 0; i < 99; ++i)
            fields += "X-F: " + QByteArray::number(i) + "\r\n";
        const QByteArray head = "GET / HTTP/1.1\r\nHost: a\r\n" + fields;
        QTest::newRow("100 fields") << head + "\r\n"
                                    << complete << 0 << head.size() + 2 << qint64(-1);
        // One field too many is refused at once, without waiting for the blank line; otherwise a
        // sender could go on adding fields without end.
        QTest::newRow("101 fields, not yet ended") << head + "X-F: x\r\n"
                                                   << refused << 431 << qint64(-1) << qint64(-1);
        QTest::newRow("head over 64 KiB")
            << "GET / HTTP/1.1\r\nX-Big: " + QByteArray(64 * 1024, 'a') << refused << 431
            << qint64(-1) << qint64(-1);
        // The status tells which part grew too long: 414 while the request line has not ended, 431
        // once the fields have begun.
        QTest::newRow("request line over 64 KiB")
            << "GET /" + QByteArray(64 * 1024, 'a') << refused << 414 << qint64(-1) << qint64(-1);
        QTest::newRow("two lengths")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n")
            << refused << 400 << qint64(-1) << qint64(-1);
        // A repeated length is refused even when both values agree, and the lower-case name shows
        // that repeats are found without regard to case.
        QTest::newRow("one length twice")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 3\r\ncontent-length: 3\r\n\r\n")
            << refused << 400 << qint64(-1) << qint64(-1);
        QTest::newRow("length list")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 3, 3\r\n\r\n") << refused << 400
            << qint64(-1) << qint64(-1);
        QTest::newRow("negative length")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << refused << 400
            << qint64(-1) << qint64(-1);
        // Two ways of stating where the body ends could be read differently by different programs,
        // so the pair is refused although each is accepted alone.
        QTest::newRow("length and chunked") << QByteArray(
            "POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n")
                                            << refused << 400 << qint64(-1) << qint64(-1);
        QTest::newRow("two hosts") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nHOST: b\r\n\r\n")
                                   << refused << 400 << qint64(-1) << qint64(-1);
        // A line that begins with a tab would continue the value before it; it is refused, not
        // joined.
        QTest::newRow("folded line") << QByteArray("GET / HTTP/1.1\r\nX-A: 1\r\n\t2\r\n\r\n")
                                     << refused << 400 << qint64(-1) << qint64(-1);
        QTest::newRow("blank before the colon") << QByteArray("GET / HTTP/1.1\r\nHost : a\r\n\r\n")
                                                << refused << 400 << qint64(-1) << qint64(-1);
        QTest::newRow("no colon") << QByteArray("GET / HTTP/1.1\r\nHost\r\n\r\n") << refused << 400
                                  << qint64(-1) << qint64(-1);
        // The size of 29 carries the literal past its NUL: 16 bytes of request line, then 13 from
        // "Host" to the final line end.
        QTest::newRow("nul in a value") << QByteArray("GET / HTTP/1.1\r\nHost: a\0b\r\n\r\n", 29)
                                        << refused << 400 << qint64(-1) << qint64(-1);
        QTest::newRow("carriage return in a value")
            << QByteArray("GET / HTTP/1.1\r\nHost: a\rb\r\n\r\n") << refused << 400 << qint64(-1)
            << qint64(-1);
    }
    void request_heads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, state);
        QFETCH(int, status);
        QFETCH(qint64, length);
        QFETCH(qint64, content_length);
        const RequestHead head = read_request_head(bytes, HeadLimits{});
        QCOMPARE(int(head.state), state);
        QCOMPARE(head.status, status);
        // The length is compared only for complete heads; the other rows give -1, which leaves it
        // unchecked.
        if (length >= 0)
            QCOMPARE(head.length, length);
        // An absent content length reads as -1. This holds for refused heads too, so none may
        // report a length taken from a request that was turned down.
        QCOMPARE(head.content_length.value_or(-1), content_length);
        // The table has no column for the transfer encoding, so the one row that sends it is
        // picked out by its name.
        if (QTest::currentDataTag() == "chunked"_L1)
            QVERIFY(head.transfer_encoding);
    }

    // Header values reach the server as sent: the HTTP library alone would %-decode them.
    void request_head_keeps_values_as_sent()
    {
        // Blanks and tabs around a value are trimmed, but %6c and %00 have to stay as written.
        // Decoded, the first would turn this host into one beginning with "localhost". A field
        // with nothing after the colon is kept with an empty value.
        const RequestHead head = read_request_head(
            "GET / HTTP/1.1\r\nHost:  %6cocalhost:5000%00.x \t\r\nX-Empty:\r\n\r\n", {});
        QCOMPARE(int(head.state), int(RequestHead::Complete));
        QCOMPARE(head.headers, HeaderLines({{"Host", "%6cocalhost:5000%00.x"}, {"X-Empty", ""}}));
    }

    // obabel's real output, whole and cut short as a full disk cuts it.
    void xyz_records_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        const QByteArray ethanol = fixture(u"ethanol_gen3d.xyz"_s);
        // Stops here if the fixture is missing, as fixture() then returns nothing. The rows below
        // also rely on the one-digit count: sliced(1) drops it to put another in its place.
        QVERIFY(ethanol.startsWith("9\n"));
        QTest::newRow("whole") << ethanol << QString();
        // replace() changes the array it is called on, so it works on a copy and leaves `ethanol`
        // whole for the other rows.
        QTest::newRow("windows line ends")
            << QByteArray(ethanol).replace("\n", "\r\n") << QString();
        QTest::newRow("blank lines after") << ethanol + "\n\n" << QString();
        QTest::newRow("cut inside the last number")
            << ethanol.chopped(3) << u"第 11 行在中途断开"_s;
        QTest::newRow("last line end missing") << ethanol.chopped(1) << u"第 11 行在中途断开"_s;
        // Six lines less the count and the comment leave 4 atoms. Each line is whole here, so only
        // the declared count reveals the cut.
        QTest::newRow("cut at a line end")
            << first_lines(ethanol, 6) << u"声明了 9 个原子，却只有 4 行坐标"_s;
        QTest::newRow("count only")
            << first_lines(ethanol, 1) << u"声明了 9 个原子，却只有 0 行坐标"_s;
        QTest::newRow("empty") << QByteArray() << u"文件是空的"_s;
        QTest::newRow("count not a number") << "x" + ethanol.sliced(1) << u"第 1 行不是原子数"_s;
        // The comment and the 9 atom lines stay as they are, so a count of 10 is one more than the
        // file holds.
        QTest::newRow("count too high")
            << "10" + ethanol.sliced(1) << u"声明了 10 个原子，却只有 9 行坐标"_s;
        QTest::newRow("atom line broken")
            << QByteArray(ethanol).replace("1.06049", "1.0x049") << u"第 3 行不是原子坐标"_s;
        QTest::newRow("two molecules") << fixture(u"two_molecules_gen3d.xyz"_s)
                                       << u"第 12 行起还有内容，一次只能导出一个分子"_s;
    }
    void xyz_records()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        // QBuffer reads from `bytes` itself and takes no copy, so the array has to outlive it.
        QBuffer file(&bytes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // No problem comes back as an empty optional and is compared as an empty string, which is
        // what the good rows expect.
        QCOMPARE(xyz_record_problem(file).value_or(QString()), problem);
    }

    // Number 0 gives the plain names; a higher one is appended to all three alike, so the files of
    // one export can be told to belong together.
    void export_names_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("smiles");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("xyz");
        QTest::newRow("first") << 0 << u"temp_1700000000.smi"_s << u"temp_1700000000.xyz"_s
                               << u"molecule_1700000000.xyz"_s;
        QTest::newRow("second") << 2 << u"temp_1700000000_2.smi"_s << u"temp_1700000000_2.xyz"_s
                                << u"molecule_1700000000_2.xyz"_s;
    }
    void export_names()
    {
        QFETCH(int, n);
        QFETCH(QString, smiles);
        QFETCH(QString, output);
        QFETCH(QString, xyz);
        const ExportFiles files = export_files(u"/w"_s, 1700000000, n);
        QCOMPARE(files.smiles_file, u"/w/"_s + smiles);
        QCOMPARE(files.obabel_output, u"/w/"_s + output);
        QCOMPARE(files.xyz_file, u"/w/"_s + xyz);
        // obabel is given the temporary output name, not the final molecule name, so a
        // half-written result never stands under the name of a finished one through obabel's own
        // writing. The order matters: the output file has to follow -O directly.
        QCOMPARE(gen3d_arguments(files),
            QStringList({files.smiles_file, u"-O"_s, files.obabel_output, u"--gen3d"_s}));
    }
};

// The class is declared in a .cpp file, so the .moc file made from it has to be included at the
// end, after the class is complete.
VELQUIN_TEST(TestRequestRules)
#include "test_request_rules.moc"
