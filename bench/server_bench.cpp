// Measures the drawing server's service and memory under clients that misbehave: a normal
// request's time while sixteen slow clients hold connections, against the same request with
// none; the server's peak memory while they do and after four requests of a million header
// fields each, against its memory at rest. The server runs in a process of its own. Prints one
// figure a line; the targets are guides, nothing here fails on a slow figure.
#include "median.h"
#include "server_load.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <functional>
#include <httplib.h>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// An odd count, so the median is one measured request.
constexpr int requests_per_figure = 21;
constexpr int slow_clients = 16;
constexpr int many_header_clients = 4;
constexpr int many_header_fields = 1000000;

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The benchmark's server process, asked for its figures through its standard streams.
class ServerProcess
{
public:
    ServerProcess()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(BENCH_SERVER_CHILD), {});
        const QByteArray line = next_line();
        if (line.startsWith("port "))
            m_port = line.mid(5).trimmed().toInt();
    }
    ~ServerProcess()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }

    int port() const { return m_port; }

    double peak_memory_mb()
    {
        m_process.write("peak\n");
        const QByteArray line = next_line();
        return line.startsWith("peak ") ? line.mid(5).trimmed().toDouble() / 1e6 : 0;
    }

private:
    QByteArray next_line()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(30000)) { }
        return m_process.readLine();
    }

    QProcess m_process;
    int m_port = 0;
};

// Normal requests for the page, each on a connection of its own.
struct Timings
{
    double median_ms = 0;
    double worst_ms = 0;
    int requests = 0;
};

// Times at least requests_per_figure requests, and goes on while `busy` holds; empty when one
// was not answered 200.
std::optional<Timings> time_page_requests(int port, const std::function<bool()> &busy)
{
    QList<double> times;
    while (times.size() < requests_per_figure || busy()) {
        QElapsedTimer timer;
        timer.start();
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(false);
        const auto answer = client.Get("/");
        if (!answer || answer->status != 200)
            return std::nullopt;
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    return Timings{
        median(times), *std::max_element(times.cbegin(), times.cend()), int(times.size())};
}

QString timing_text(const Timings &timings)
{
    return fixed(timings.median_ms, 2) + u" ms (worst "_s + fixed(timings.worst_ms, 2)
        + u" ms of "_s + QString::number(timings.requests) + u')';
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    ServerProcess server;
    if (server.port() == 0) {
        out << "server: the benchmark's server did not start\n";
        return 1;
    }

    const auto idle = [] { return false; };
    const std::optional<Timings> alone = time_page_requests(server.port(), idle);
    const double rest_mb = server.peak_memory_mb();
    std::optional<Timings> slowed;
    int holding = 0;
    {
        SlowClients slow(server.port(), slow_clients);
        slow.wait_until_sent();
        slowed = time_page_requests(server.port(), idle);
        holding = slow.holding();
    }
    const double slow_mb = server.peak_memory_mb();

    std::optional<Timings> flooded;
    std::atomic<int> refused = -1;
    {
        std::thread flood([&] {
            refused
                = send_many_header_requests(server.port(), many_header_clients, many_header_fields);
        });
        flooded = time_page_requests(server.port(), [&] { return refused < 0; });
        flood.join();
    }
    const double flooded_mb = server.peak_memory_mb();

    if (!alone || !slowed || !flooded) {
        out << "server service: a normal request was not answered\n";
        return 1;
    }
    out << "server service: " << fixed(slowed->median_ms / alone->median_ms, 2)
        << " a normal request in " << timing_text(*slowed) << " (target under 1000 ms) while "
        << holding << " of " << slow_clients << " slow clients hold connections / "
        << timing_text(*alone) << " alone\n";
    out << "server under many headers: " << fixed(flooded->median_ms / alone->median_ms, 2)
        << " a normal request in " << timing_text(*flooded) << " while " << many_header_clients
        << " clients send a million header fields each; " << refused << " of "
        << many_header_clients << " cut short with 431\n";
    out << "server memory: " << fixed(flooded_mb / rest_mb, 2) << " peak " << fixed(flooded_mb, 0)
        << " MB after the slow clients and the many-header requests (" << fixed(slow_mb, 0)
        << " MB after the slow clients alone) / " << fixed(rest_mb, 0) << " MB at rest\n";
    return refused == many_header_clients && holding == slow_clients ? 0 : 1;
}
