#include "batch/conversion_queue.h"

#include "tools/captured_process.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

ConversionQueue::ConversionQueue(QObject *parent)
    : QObject(parent)
    , m_environment(QProcessEnvironment::systemEnvironment())
    // Building in 3D keeps one obabel busy for up to seconds a molecule.
    , m_at_once(std::clamp(QThread::idealThreadCount(), 2, 4))
{
    // obabel's force fields take a thread for every core (OpenMP): a few of them at once then
    // spin against each other, and 40 SMILES took fifteen times as long as with one thread each.
    m_environment.insert(u"OMP_NUM_THREADS"_s, u"1"_s);
}

void ConversionQueue::convert(const QStringList &arguments, const QByteArray &input,
    std::optional<std::chrono::milliseconds> time_limit, Done done)
{
    m_waiting.append({arguments, input, time_limit, std::move(done)});
    start_waiting();
}

void ConversionQueue::start_waiting()
{
    while (m_running < m_at_once && !m_waiting.isEmpty()) {
        Conversion next = m_waiting.takeFirst();
        ++m_running;
        // The run's own owner: deleting it ends obabel at once, and without an answer.
        auto *owner = new QObject(this);
        // Shared by the run's end and its time limit, so that only the first of them answers.
        auto done = std::make_shared<Done>(std::move(next.done));
        const auto finish = [this, owner, done](const ConversionEnd &end) {
            if (!*done)
                return;
            const Done call = std::exchange(*done, {});
            owner->deleteLater();
            --m_running;
            // The next one starts first: the answer may end the queue's owner.
            start_waiting();
            call(end);
        };
        run_captured(owner, u"obabel"_s, next.arguments, next.input, {}, m_environment,
            [finish](const CapturedRun &run) {
                finish({run, {}});
            });
        if (const auto limit = next.time_limit)
            QTimer::singleShot(*limit, owner, [finish, limit] { finish({{}, limit}); });
    }
}
