#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpSocket>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

// A client connection that sends bytes exactly as given, for what an HTTP client would never
// send: requests written together, conflicting headers, a head sent a byte at a time.
class RawConnection
{
public:
    RawConnection(const QHostAddress &address, int port)
    {
        m_socket.connectToHost(address, quint16(port));
        m_socket.waitForConnected(10000);
    }

    bool send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        while (m_socket.bytesToWrite() > 0) {
            if (!m_socket.waitForBytesWritten(10000))
                return false;
        }
        return true;
    }

    // Ends this side's sending; the server still answers.
    void end_sending()
    {
#ifdef Q_OS_WIN
        ::shutdown(SOCKET(m_socket.socketDescriptor()), SD_SEND);
#else
        ::shutdown(int(m_socket.socketDescriptor()), SHUT_WR);
#endif
    }

    // Everything the server sends until it closes the connection.
    QByteArray read_to_end()
    {
        QByteArray received = m_socket.readAll();
        while (
            m_socket.state() == QAbstractSocket::ConnectedState && m_socket.waitForReadyRead(60000))
            received += m_socket.readAll();
        return received + m_socket.readAll();
    }

    // True while the server has neither answered nor closed the connection.
    bool waiting_for_server()
    {
        return m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(20)
            && m_socket.state() == QAbstractSocket::ConnectedState;
    }

private:
    QTcpSocket m_socket;
};

// One answer read from a connection's bytes.
struct RawAnswer
{
    int status = 0;
    QByteArray body;
};

// The answers in `received`, in order; each carries a Content-Length, as this server's do.
inline QList<RawAnswer> split_answers(QByteArray received)
{
    QList<RawAnswer> answers;
    for (;;) {
        const qsizetype head_end = received.indexOf("\r\n\r\n");
        if (!received.startsWith("HTTP/1.1 ") || head_end < 0)
            return answers;
        const QByteArray head = received.first(head_end + 2).toLower();
        const qsizetype field = head.indexOf("\r\ncontent-length:");
        const qsizetype length = field < 0
            ? 0
            : head.mid(field + 17, head.indexOf('\r', field + 2) - field - 17)
                  .trimmed()
                  .toLongLong();
        answers.append({received.mid(9, 3).toInt(), received.mid(head_end + 4, length)});
        received.remove(0, head_end + 4 + length);
    }
}
