/*
 * Puts two kinds of load on an HTTP server over raw blocking sockets: connections kept open by
 * unfinished requests, and requests with a huge header. The slow connections live on one
 * background thread, which reports through atomics until the destructor stops it. The header flood
 * uses one thread per client and returns once all have finished.
 */
#include "server_load.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <memory>
#include <vector>

namespace {

constexpr int drip_interval_ms = 1000;

QByteArray host(int port)
{
    return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
}

// A connection that is not established still yields a socket; send() skips it and
// waiting_for_server() does not count it.
std::unique_ptr<QTcpSocket> connection(int port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, quint16(port));
    socket->waitForConnected(10000);
    return socket;
}

void send(QTcpSocket &socket, const QByteArray &bytes)
{
    if (socket.state() != QAbstractSocket::ConnectedState)
        return;
    socket.write(bytes);
    socket.waitForBytesWritten(1000);
}

bool waiting_for_server(QTcpSocket &socket)
{
    // No event loop runs on these threads, so the zero-length wait is what lets the socket notice
    // new data or a close; the state is read after it for that reason.
    return socket.bytesAvailable() == 0 && !socket.waitForReadyRead(0)
        && socket.state() == QAbstractSocket::ConnectedState;
}

// A request of `fields` header fields, written in pieces until the server stops taking them;
// true when the server cut it short: it answered 431, or closed the connection (a reset may take
// the answer with it) before the request's end was written.
bool cut_short(int port, const QByteArray &fields)
{
    const auto socket = connection(port);
    send(*socket, "GET / HTTP/1.1\r\n" + host(port));
    constexpr qsizetype piece = 256 * 1024;
    for (qsizetype at = 0; at < fields.size() && socket->state() == QAbstractSocket::ConnectedState;
         at += piece) {
        socket->write(fields.mid(at, piece));
        // Goes on while bytes leave; two seconds without progress, or a closed connection, ends
        // the wait.
        while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(2000)) { }
    }
    if (socket->state() != QAbstractSocket::ConnectedState)
        return true;
    send(*socket, "\r\n");
    QByteArray answer = socket->readAll();
    while (!answer.contains("\r\n") && socket->waitForReadyRead(5000))
        answer += socket->readAll();
    return answer.startsWith("HTTP/1.1 431 ");
}

} // namespace

// The thread starts in the initialiser list and uses the flags at once, so m_thread must stay the
// last member. The sockets are created, used and destroyed on that thread.
SlowClients::SlowClients(int port, int count)
    : m_thread([this, port, count] {
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < count; ++i) {
            sockets.push_back(connection(port));
            send(*sockets.back(),
                i % 2 ? "GET / HTTP/1.1\r\n" + host(port)
                      : "POST /export_smiles HTTP/1.1\r\n" + host(port)
                        + "Content-Type: application/json\r\nContent-Length: 1000\r\n\r\n");
        }
        for (int tick = 0; !m_stop; ++tick) {
            int holding = 0;
            for (size_t i = 0; i < sockets.size(); ++i) {
                // With 50 ms a tick, 1000 / 50 = 20, so bytes go out on ticks 0, 20, 40 and so on,
                // while the holding count is renewed on each tick.
                if (tick % (drip_interval_ms / 50) == 0)
                    send(*sockets[i], i % 2 ? "X-Slow: 1\r\n" : " ");
                holding += waiting_for_server(*sockets[i]) ? 1 : 0;
            }
            m_holding = holding;
            // Set after m_holding, so that a caller back from wait_until_sent() reads a real
            // count.
            m_sent = true;
            QThread::msleep(50);
        }
    })
{ }

SlowClients::~SlowClients()
{
    m_stop = true;
    m_thread.join();
}

void SlowClients::wait_until_sent() const
{
    while (!m_sent)
        QThread::msleep(10);
}

int send_many_header_requests(int port, int clients, int fields)
{
    QByteArray lines;
    // Names repeat after a thousand: field 1000 is X-Many-0 again.
    for (int i = 0; i < fields; ++i)
        lines += "X-Many-" + QByteArray::number(i % 1000) + ": 1\r\n";
    std::atomic<int> refused = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            if (cut_short(port, lines))
                ++refused;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return refused;
}
