/*
 * Drives the drawing server over real sockets with requests written out byte by byte, so that
 * malformed, slow and half-closed traffic reaches it as a client library would not send it. Each
 * test but the last starts its own ServerFixture, fills a request's placeholders with request(),
 * sends it on a RawConnection, splits the bytes read back into answers and compares their
 * statuses. The last one builds a DrawingServer directly, to see bind() fail. The captured log is
 * the one thing the tests share.
 */
#include "drawing/failure.h"
#include "raw_connection.h"
#include "server_fixture.h"
#include "support/registered_test.h"

#include <QTcpServer>
#include <QThread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using namespace std::chrono_literals;

// The bytes of a request with its placeholders filled: %h the server's own Host value, %p its port.
QByteArray request(QByteArray bytes, const ServerFixture &server)
{
    // Only %h and %p are replaced, so %1, %6c and %00 in a case reach the server as written. Text
    // that must arrive with a literal %h or %p cannot go through here.
    return bytes.replace("%h", server.host().toUtf8())
        .replace("%p", QByteArray::number(server.port));
}

// `count` header fields of no meaning, one a line.
QByteArray header_fields(int count)
{
    // Callers add their own Host and Connection fields to this count when they aim at a total.
    QByteArray fields;
    for (int i = 1; i <= count; ++i)
        fields += "X-Field-" + QByteArray::number(i) + ": 1\r\n";
    return fields;
}

// One status per answer, in order, so comparing the list also checks how many answers came. Tests
// index into the answers only after that comparison.
QList<int> statuses(const QList<RawAnswer> &answers)
{
    QList<int> codes;
    for (const RawAnswer &answer : answers)
        codes << answer.status;
    return codes;
}

bool can_listen(const QHostAddress &address)
{
    // Without a port given, the system picks a free one, so a failure speaks of the address and
    // not of a busy port. The probe stops listening when it goes out of scope.
    QTcpServer probe;
    return probe.listen(address);
}

} // namespace

// Qt Test calls the slot with the suffix _data first and then runs its partner once for each row.
// The names and types in QFETCH must match those in addColumn, and a renamed test needs its _data
// slot renamed too.
class TestServerClients : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogCapture> m_log;

private slots:
    // One capture serves the whole class, so a test that reads the log must note its size first
    // and look only at the records after that.
    void initTestCase() { m_log = std::make_unique<LogCapture>(); }

    // Each case is sent in one write on one connection; the answers must come in order, and a
    // head that could be read two ways, or is too large, is refused.
    void requests_are_framed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("answers");
        const QByteArray get = "GET /static/sub/hello.txt HTTP/1.1\r\nHost: %h\r\n\r\n";
        // Asks the server to close after this answer, which gives read_to_end() an end to reach
        // once the requests before it are answered.
        const QByteArray last = "GET / HTTP/1.1\r\nHost: %h\r\nConnection: close\r\n\r\n";
        QTest::newRow("two requests in one write") << get + last << QList<int>{200, 200};
        // The length of 2 covers exactly "{}", so the next request starts directly behind the
        // brace. A server that read one byte more or less would garble the second request.
        QTest::newRow("an export and a request in one write")
            << "POST /export_smiles HTTP/1.1\r\nHost: %h\r\nContent-Type: text/plain\r\n"
               "Content-Length: 2\r\n\r\n{}"
                + last
            << QList<int>{200, 200};
        // With 2 the body is "{}"; with 40 the server would wait for 38 bytes that never come.
        QTest::newRow("two content lengths") << QByteArray(
            "POST /export_smiles HTTP/1.1\r\nHost: %h\r\nContent-Length: 2\r\n"
            "Content-Length: 40\r\n\r\n{}") << QList<int>{400};
        // Equal values are refused as well: the repetition alone is enough for a 400.
        QTest::newRow("one content length twice") << QByteArray(
            "POST /export_smiles HTTP/1.1\r\nHost: %h\r\nContent-Length: 2\r\n"
            "Content-Length: 2\r\n\r\n{}") << QList<int>{400};
        // By its length the body would be the first two bytes, "2" and a carriage return; by its
        // chunks it would be "{}".
        QTest::newRow("content length and chunked")
            << QByteArray("POST /export_smiles HTTP/1.1\r\nHost: %h\r\nContent-Length: 2\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n")
            << QList<int>{400};
        QTest::newRow("two hosts")
            << QByteArray("GET / HTTP/1.1\r\nHost: %h\r\nHost: %h\r\n\r\n") << QList<int>{400};
        // The line that starts with a space could continue X-A or stand as a line of its own.
        QTest::newRow("folded header")
            << QByteArray("GET / HTTP/1.1\r\nHost: %h\r\nX-A: 1\r\n 2\r\n\r\n") << QList<int>{400};
        // Decoded, %6c is "l" and the host would be the server's own. The 403 shows that the
        // encoded form is not taken for it.
        QTest::newRow("percent-encoded host")
            << QByteArray("GET / HTTP/1.1\r\nHost: %6cocalhost:%p\r\nConnection: close\r\n\r\n")
            << QList<int>{403};
        // A reader that decoded %00 and stopped at the nul would see only localhost and the right
        // port.
        QTest::newRow("host cut at an encoded nul") << QByteArray(
            "GET / HTTP/1.1\r\nHost: localhost:%p%00.evil.example\r\n"
            "Connection: close\r\n\r\n") << QList<int>{403};
        const QByteArray host = "GET / HTTP/1.1\r\nHost: %h\r\n";
        // Host, Connection and 98 more make 100 fields, which are still accepted; the next case
        // has Host and 100 more, 101 in all.
        QTest::newRow("100 header fields") << host + "Connection: close\r\n" + header_fields(98)
                + "\r\n" << QList<int>{200};
        QTest::newRow("101 header fields") << host + header_fields(100) + "\r\n" << QList<int>{431};
        QTest::newRow("10,000 header fields") << host + header_fields(9999) + "\r\n"
                                              << QList<int>{431};
        // Just two fields, so it is the size of the head that is refused here and not their
        // number.
        QTest::newRow("a header of 70 KiB")
            << "GET / HTTP/1.1\r\nHost: %h\r\nX-Big: " + QByteArray(70 * 1024, 'a') + "\r\n\r\n"
            << QList<int>{431};
    }
    void requests_are_framed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, answers);
        ServerFixture server;
        RawConnection connection(QHostAddress::LocalHost, server.port);
        QVERIFY(connection.send(request(bytes, server)));
        const QList<RawAnswer> received = split_answers(connection.read_to_end());
        QCOMPARE(statuses(received), answers);
        if (QTest::currentDataTag() == "two requests in one write"_L1) {
            QCOMPARE(received[0].body, "hello");
            QCOMPARE(received[1].body, ServerFixture::page);
        }
        // Neither a refused request nor the export of "{}" may leave a file behind, although the
        // latter is answered with 200.
        QVERIFY(server.work_files().isEmpty());
    }

    // The answer comes although the client ended its sending right after the request.
    void client_that_ends_its_sending_is_answered()
    {
        ServerFixture server;
        RawConnection connection(QHostAddress::LocalHost, server.port);
        const QByteArray body = R"({"smiles":"O"})";
        // The length is taken from the body itself, here 14 bytes, so the request is complete
        // before the sending side closes.
        QVERIFY(connection.send(request("POST /export_smiles HTTP/1.1\r\nHost: %h\r\n"
                                        "Content-Type: application/json\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\n\r\n" + body,
            server)));
        connection.end_sending();
        const QList<RawAnswer> received = split_answers(connection.read_to_end());
        QCOMPARE(statuses(received), QList<int>{200});
        QVERIFY2(received[0].body.contains(R"("status":"success")"), received[0].body);
        QCOMPARE(server.work_files().filter(u"molecule_"_s).size(), 1);
    }

    // Sixteen clients that send part of a request and wait hold a connection each, and a normal
    // request is answered while all of them still do.
    void slow_clients_do_not_stop_service()
    {
        ServerFixture server;
        // Holds every connection open until the test returns. Declared after the server, the
        // connections are also closed before it goes.
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < 16; ++i) {
            slow.push_back(std::make_unique<RawConnection>(QHostAddress::LocalHost, server.port));
            // Odd clients stop before the blank line that ends the head; even ones send a whole
            // head but 1 of the 100 body bytes. That makes eight waiting in each stage.
            const QByteArray part = i % 2
                ? "GET / HTTP/1.1\r\nHost: %h\r\nX-Slow: 1\r\n"
                : "POST /export_smiles HTTP/1.1\r\nHost: %h\r\nContent-Type: application/json\r\n"
                  "Content-Length: 100\r\n\r\n{";
            QVERIFY(slow.back()->send(request(part, server)));
        }
        const auto answer = server.client().Get("/static/sub/hello.txt");
        QVERIFY(answer);
        QCOMPARE(answer->status, 200);
        // Checked after the normal answer, so that answer cannot have come from dropping the slow
        // clients.
        for (const auto &connection : slow)
            QVERIFY(connection->waiting_for_server());
    }

    // A client that keeps sending, too slowly to finish, loses its request at the deadline.
    void slow_requests_meet_a_deadline_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("drip");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Forty drops and Host make 41 fields, well under the 100 allowed, so the deadline ends
        // this request and not the field limit.
        QTest::newRow("a header line at a time")
            << QByteArray("GET / HTTP/1.1\r\nHost: %h\r\n") << QByteArray("X-Slow: 1\r\n") << 408
            << QByteArray();
        QTest::newRow("a byte at a time")
            << QByteArray("GET /") << QByteArray("a") << 408 << QByteArray();
        // Nothing follows the first byte, so the deadline has to pass without new data to prompt
        // the server.
        QTest::newRow("silent after the first byte")
            << QByteArray("G") << QByteArray() << 408 << QByteArray();
        // At most 40 of the 100 promised bytes are sent. The head was complete, and the failure is
        // told in the body of a 200 answer instead of by a 408.
        QTest::newRow("a body a byte at a time")
            << QByteArray("POST /export_smiles HTTP/1.1\r\nHost: %h\r\n"
                          "Content-Type: application/json\r\nContent-Length: 100\r\n\r\n")
            << QByteArray(" ") << 200 << QByteArray(R"("status":"error")");
    }
    void slow_requests_meet_a_deadline()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, drip);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        ServerLimits limits;
        limits.request_time = 1s;
        ServerFixture server(true, limits);
        RawConnection connection(QHostAddress::LocalHost, server.port);
        QVERIFY(connection.send(request(start, server)));
        // Forty drops 200 ms apart last eight times the deadline.
        int drops = 0;
        // With a deadline of 1 s the server should give up after about five drops. Reaching 40
        // means that it never did, which the check below reports.
        while (connection.waiting_for_server() && drops < 40) {
            QThread::msleep(200);
            // The result is not checked, since the server may close the connection during the
            // sleep.
            connection.send(drip);
            ++drops;
        }
        QVERIFY2(drops < 40, "the server waited for the slow client to the end");
        const QList<RawAnswer> received = split_answers(connection.read_to_end());
        QCOMPARE(statuses(received), QList<int>{status});
        QVERIFY(received[0].body.contains(body));
        QVERIFY(server.work_files().isEmpty());
    }

    // The log holds the request line as it was sent, whatever it contains, in one record.
    void request_lines_are_logged_as_sent_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("status");
        // %1 is what QString::arg() fills in, so a log message built by repeated arg() calls would
        // lose it.
        QTest::newRow("placeholder") << QByteArray("/%1") << u"/%1"_s << 404;
        QTest::newRow("every placeholder")
            << QByteArray("/%1%2%3%4%5%L1") << u"/%1%2%3%4%5%L1"_s << 404;
        QTest::newRow("terminal escape")
            << QByteArray("/\x1b[31mred") << u"/\\u001b[31mred"_s << 404;
        QTest::newRow("static file with placeholder")
            << QByteArray("/static/sub/hello.txt?%1") << u"/static/sub/hello.txt?%1"_s << 200;
    }
    void request_lines_are_logged_as_sent()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, logged);
        QFETCH(int, status);
        ServerFixture server;
        // Taken before the request is sent, so its record is sure to lie after the offset.
        const qint64 offset = m_log->size();
        RawConnection connection(QHostAddress::LocalHost, server.port);
        QVERIFY(connection.send(request(
            "GET " + target + " HTTP/1.1\r\nHost: %h\r\nConnection: close\r\n\r\n", server)));
        QCOMPARE(statuses(split_answers(connection.read_to_end())), QList<int>{status});
        // Both values go into one arg() call, which does not look for placeholders in what it
        // inserts. In two calls, a target of /%1 would become /404 and %2 would stay.
        const QString expected = u"INFO:server:127.0.0.1 \"GET %1 HTTP/1.1\" %2"_s.arg(
            logged, QString::number(status));
        // The client can have its answer before the record is written, so this is tried again for
        // a while.
        QTRY_VERIFY(m_log->records_since(offset).contains(expected));
        for (const QString &line : m_log->records_since(offset))
            QVERIFY2(is_log_record(line), qPrintable(line));
    }

    // The browser is sent to "localhost", which may name either loopback address.
    void both_loopback_addresses_are_served_data()
    {
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<int>("status");
        QTest::newRow("ipv4") << false << QByteArray("127.0.0.1:%p") << 200;
        QTest::newRow("ipv6") << true << QByteArray("[::1]:%p") << 200;
        QTest::newRow("ipv6 as localhost") << true << QByteArray("localhost:%p") << 200;
        // Coming in over loopback is not enough: the Host value must name this server, and the
        // next case shows that its port must match too.
        QTest::newRow("ipv6 foreign host") << true << QByteArray("evil.example:%p") << 403;
        QTest::newRow("ipv6 other port") << true << QByteArray("[::1]:1") << 403;
    }
    void both_loopback_addresses_are_served()
    {
        QFETCH(bool, ipv6);
        QFETCH(QByteArray, host);
        QFETCH(int, status);
        // QSKIP leaves out just the current row, so the IPv4 row still runs on a system without
        // IPv6.
        if (ipv6 && !can_listen(QHostAddress::LocalHostIPv6))
            QSKIP("this system has no IPv6 loopback");
        ServerFixture server;
        RawConnection connection(
            ipv6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost, server.port);
        QVERIFY(connection.send(
            request("GET / HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n", server)));
        QCOMPARE(statuses(split_answers(connection.read_to_end())), QList<int>{status});
    }

    // Another program on either address of the port stops the server from starting, with a
    // failure that names the address, and leaves the other address free.
    void taken_address_fails_the_bind_data()
    {
        QTest::addColumn<bool>("ipv6_taken");
        QTest::addColumn<QString>("named");
        QTest::newRow("127.0.0.1 taken") << false << u"127.0.0.1:"_s;
        QTest::newRow("[::1] taken") << true << u"[::1]:"_s;
    }
    void taken_address_fails_the_bind()
    {
        QFETCH(bool, ipv6_taken);
        QFETCH(QString, named);
        // Both rows need IPv6, either as the taken address or as the one that must stay free.
        if (!can_listen(QHostAddress::LocalHostIPv6))
            QSKIP("this system has no IPv6 loopback");
        const QHostAddress taken
            = ipv6_taken ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost;
        const QHostAddress other
            = ipv6_taken ? QHostAddress::LocalHost : QHostAddress::LocalHostIPv6;
        QTcpServer squatter;
        // Listening without a port lets the system choose a free one, which the server is then
        // told to use.
        QVERIFY(squatter.listen(taken));
        const int port = squatter.serverPort();
        QTemporaryDir folder;
        DrawingServer server(drawing_settings({folder.path(), {}}));
        try {
            server.bind(port);
            QFAIL("the server bound a port that another program holds");
        } catch (const Failure &failure) {
            // `named` ends in a colon, so the text looked for is the address with its port, as in
            // [::1]:50000.
            QVERIFY2(failure.description().contains(named + QString::number(port)),
                qPrintable(failure.description()));
        }
        // `server` still exists here, so the other address must have been released by the failed
        // bind() itself and not by the destructor.
        QTcpServer after;
        QVERIFY(after.listen(other, quint16(port)));
    }
};

// A Q_OBJECT class defined in a .cpp file needs its .moc file included, after the class.
VELQUIN_TEST(TestServerClients)
#include "test_server_clients.moc"
