#include "drawing/drawing_log.h"
#include "drawing/request_rules.h"
#include "drawing/smiles_export.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestRequestRules : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("export slash") << QByteArray("POST") << QByteArray("/export_smiles/")
                                      << int(Route::NotFound) << QByteArray();
        QTest::newRow("static") << QByteArray("GET") << QByteArray("/static/jsme/a.js")
                                << int(Route::StaticFile) << QByteArray();
        QTest::newRow("static delete") << QByteArray("DELETE") << QByteArray("/static/a.js")
                                       << int(Route::MethodNotAllowed) << QByteArray("GET, HEAD");
        QTest::newRow("static backslash") << QByteArray("GET") << QByteArray("/static/..\\x")
                                          << int(Route::NotFound) << QByteArray();
        QTest::newRow("static drive") << QByteArray("GET") << QByteArray("/static/C:/x")
                                      << int(Route::NotFound) << QByteArray();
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

    void log_escaping_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray(R"({"smiles":"CCO"})") << uR"({"smiles":"CCO"})"_s;
        QTest::newRow("line ends") << QByteArray("a\r\nb") << u"a\\r\\nb"_s;
        QTest::newRow("backslash") << QByteArray("a\\nb") << u"a\\\\nb"_s;
        QTest::newRow("tab and nul") << QByteArray("a\tb\0c", 5) << u"a\\tb\\u0000c"_s;
        QTest::newRow("escape char") << QByteArray("\x1b[31m") << u"\\u001b[31m"_s;
        QTest::newRow("chinese") << QByteArray("分子") << u"分子"_s;
        QTest::newRow("line separator") << QByteArray("a\u2028b") << u"a\\u2028b"_s;
        QTest::newRow("invalid utf8") << QByteArray("a\xff") << u"a\ufffd"_s;
    }
    void log_escaping()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(escape_for_log(bytes), text);
    }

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
        QTest::newRow("error with trace")
            << int(QtCriticalMsg) << QByteArray("app") << u"Full traceback:\n  File x"_s
            << QByteArray("ERROR:app:Full traceback:\n  File x\n");
        QTest::newRow("utf8") << int(QtDebugMsg) << QByteArray("app") << u"分子"_s
                              << QByteArray("DEBUG:app:分子\n");
    }
    void log_lines()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, category);
        QFETCH(QString, message);
        QFETCH(QByteArray, line);
        QCOMPARE(log_line(QtMsgType(type), category.constData(), message), line);
    }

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
        QCOMPARE(gen3d_arguments(files),
            QStringList({files.smiles_file, u"-O"_s, files.obabel_output, u"--gen3d"_s}));
    }
};

QTEST_GUILESS_MAIN(TestRequestRules)
#include "test_request_rules.moc"
