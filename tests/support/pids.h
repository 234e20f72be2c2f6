#pragma once

#include <QByteArray>
#include <QList>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

// Whether any of the processes whose ids are given (as written by `echo $$`) still runs.
inline bool any_pid_alive(const QList<QByteArray> &pids)
{
#ifdef Q_OS_UNIX
    for (const QByteArray &pid : pids) {
        if (!pid.trimmed().isEmpty() && ::kill(pid.trimmed().toInt(), 0) == 0)
            return true;
    }
#else
    Q_UNUSED(pids);
#endif
    return false;
}
