#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>

// A program run with a time limit: its standard output goes where this program's goes, and only
// the start of its error output is kept.
struct TimedRun
{
    QString start_error; // non-empty when the program could not be started
    bool timed_out = false; // killed at the time limit
    bool crashed = false;
    int exit_code = -1;
    QByteArray error_output; // the first bytes of the error output
    qint64 error_bytes_dropped = 0; // how many more there were
};

// Runs `program` and waits for it at most `time_limit`, killing it then. Keeps at most
// `max_error_bytes` of its error output, however much it writes. Only for callers that may block.
TimedRun run_with_time_limit(const QString &program, const QStringList &arguments,
    std::chrono::milliseconds time_limit, qsizetype max_error_bytes);
