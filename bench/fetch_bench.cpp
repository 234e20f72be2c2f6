/*
 * Times the fetch of a job folder through SshJobHost against a plain ssh `cat` of the same files.
 * make_job first fills a folder under the login user's home with random bytes; two lambdas, one
 * per side, then go to measure_pairs, and each gives its milliseconds, or nothing after setting
 * `failure`. Both check what arrived against the counts in the shared `bench`, so a short transfer
 * never counts as a fast one.
 */
#include "fetch_bench.h"

#include "cluster/job_folder.h"
#include "cluster/ssh_job_host.h"
#include "cluster/test_cluster.h"
#include "stall_watch.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

// Bytes that no link compresses away.
bool write_random(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 left = size; left > 0; left -= block.size()) {
        QRandomGenerator::global()->fillRange(
            reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        // The last block is cut to what is left: for 20000 bytes one block is filled, 20000 bytes
        // of it are written and `left` drops below zero, which ends the loop.
        const qint64 piece = std::min<qint64>(left, block.size());
        if (file.write(block.constData(), piece) != piece)
            return false;
    }
    return true;
}

// The job folder on the login node, owned by its user, and the profile that reaches it.
struct BenchJob
{
    ClusterProfile profile;
    QString job_folder; // relative to the login user's home
    QString path; // the same, seen from here
    qint64 bytes = 0;
};

std::optional<BenchJob> make_job(
    const TestCluster &cluster, int small_files, qint64 bytes, QString &failure)
{
    BenchJob job;
    job.profile.name = u"bench"_s;
    job.profile.login = cluster.facts.value(u"LOGIN_USER"_s) + u"@127.0.0.1"_s;
    job.profile.port = cluster.facts.value(u"SSH_PORT"_s).toInt();
    job.job_folder = u"velquin-bench/"_s + job_folder_name(QDateTime::currentDateTime(), 1);
    job.path = cluster.facts.value(u"LOGIN_HOME"_s) + u'/' + job.job_folder;
    QDir().mkpath(job.path);
    constexpr qint64 small_bytes = 20000;
    for (int index = 0; index < small_files; ++index) {
        if (!write_random(
                job.path + u"/small-%1"_s.arg(index, 3, 10, QLatin1Char('0')), small_bytes)) {
            failure = u"could not write the job folder"_s;
            return std::nullopt;
        }
    }
    // The trajectory takes what the small files leave of the total: with 3 small files and 1000000
    // bytes it gets 940000. `bytes` must be at least 20000 for each small file, or the folder
    // outgrows job.bytes and the size check in `cat` fails.
    if (!write_random(job.path + u"/xtb.trj"_s, bytes - small_files * small_bytes)) {
        failure = u"could not write the job folder"_s;
        return std::nullopt;
    }
    job.bytes = bytes;
    // mkpath and the writes above ran as this process's user; the whole tree is handed over,
    // parent folder included.
    QProcess::execute(u"chown"_s,
        {u"-R"_s, cluster.facts.value(u"LOGIN_USER"_s),
            cluster.facts.value(u"LOGIN_HOME"_s) + u"/velquin-bench"_s});
    return job;
}

// Where the host keeps its shared connections, so that both sides use the one connection.
QString shared_connections()
{
    // Without a runtime folder the temporary one serves. The path must stay the one SshJobHost
    // uses, or `cat` would pay for a connection of its own.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return (base.isEmpty() ? QDir::tempPath() : base) + u"/velquin-ssh"_s;
}

} // namespace

std::optional<FetchBench> bench_fetch(
    const QString &cluster_run, int small_files, qint64 bytes, int pairs, QString &failure)
{
    const TestCluster cluster = TestCluster::read(cluster_run);
    if (!cluster.unavailable.isEmpty()) {
        failure = u"no test cluster: "_s + cluster.unavailable;
        return std::nullopt;
    }
    cluster.enter();
    const std::optional<BenchJob> job = make_job(cluster, small_files, bytes, failure);
    if (!job)
        return std::nullopt;
    SshJobHost host(job->profile);
    FetchBench bench;
    // The one added is xtb.trj; `fetch` expects exactly this many names in its answer.
    bench.files = small_files + 1;
    bench.bytes = job->bytes;

    const auto fetch = [&]() -> std::optional<double> {
        QTemporaryDir staging;
        QEventLoop loop;
        FetchAnswer answer;
        StallWatch stalls;
        QElapsedTimer clock;
        clock.start();
        stalls.start();
        // The handle is kept until the answer has come. Declared last, it is destroyed before the
        // loop and the answer that its callback refers to.
        const std::unique_ptr<BackgroundFetch> running = host.fetch(
            job->job_folder, {}, staging.path(), staging.path(), [](const FetchProgress &) {},
            [&](const FetchAnswer &got) {
                answer = got;
                loop.quit();
            });
        // The answer has to come from within this loop, since a quit before exec has no effect.
        loop.exec();
        const double ms = clock.nsecsElapsed() / 1e6;
        // Taken before the answer is checked, so the unpaired first fetch and failed ones count
        // towards the worst stall too.
        bench.longest_stall_ms = std::max(bench.longest_stall_ms, stalls.stop());
        if (!answer.error.isEmpty() || answer.names.size() != bench.files) {
            failure = u"the fetch failed: "_s + answer.error;
            return std::nullopt;
        }
        return ms;
    };
    // The same bytes through the same shared ssh connection, straight into a file.
    const auto cat = [&]() -> std::optional<double> {
        QTemporaryDir here;
        QProcess ssh;
        // ssh writes straight to the file, so the bytes don't pass through this process.
        ssh.setStandardOutputFile(here.filePath(u"all"_s));
        QElapsedTimer clock;
        clock.start();
        ssh.start(u"ssh"_s, ssh_arguments(job->profile, shared_connections()));
        // The command goes in through standard input, and closing the channel then tells the
        // remote side that nothing follows. The second pattern picks up dot files.
        ssh.write("cd '" + job->job_folder.toUtf8() + "' && cat * .[!.]* 2>/dev/null\n");
        ssh.closeWriteChannel();
        ssh.waitForFinished(-1);
        const double ms = clock.nsecsElapsed() / 1e6;
        // The size decides, not the exit code: where no dot file exists, the pattern reaches `cat`
        // unexpanded and makes it report an error although every byte came.
        if (QFileInfo(here.filePath(u"all"_s)).size() != bench.bytes) {
            failure = u"ssh … cat brought the wrong number of bytes"_s;
            return std::nullopt;
        }
        return ms;
    };
    // The first connection's handshake belongs to neither side.
    fetch();
    const std::optional<PairedRatio> ratio = measure_pairs(pairs, fetch, cat);
    // Removed before the ratio is looked at, so the folder goes even when a side failed.
    QDir(job->path).removeRecursively();
    if (!ratio)
        return std::nullopt;
    bench.ratio = *ratio;
    return bench;
}
