#pragma once

#include "tools/captured_run.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

// How one obabel run ended.
struct ConversionEnd
{
    CapturedRun run; // empty when it ran out of time
    std::optional<std::chrono::milliseconds> timed_out; // the time limit that ended it
};

// obabel runs that wait their turn: a few at once, so that a thousand SMILES neither start a
// thousand programs nor take a thousand times one. Each run answers once, through the event
// loop; the runs still under way end, without an answer, when the queue goes.
class ConversionQueue final : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const ConversionEnd &)>;

    explicit ConversionQueue(QObject *parent = nullptr);

    // Queues obabel with `arguments`, fed `input` on its standard input; once started, it is
    // ended after `time_limit`, if given.
    void convert(const QStringList &arguments, const QByteArray &input,
        std::optional<std::chrono::milliseconds> time_limit, Done done);

private:
    struct Conversion
    {
        QStringList arguments;
        QByteArray input;
        std::optional<std::chrono::milliseconds> time_limit;
        Done done;
    };

    void start_waiting();

    QProcessEnvironment m_environment;
    QList<Conversion> m_waiting;
    int m_running = 0;
    int m_at_once = 0;
};
