#pragma once

#include "calc/calculation_run.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

// What a fetch brought: the files' names in the staging folder, or why it failed.
struct FetchAnswer
{
    QString error;
    QStringList names;
};

// A fetch done on a thread of its own, so that the window's thread stays free however many bytes
// come: it tells its progress now and then and answers once, both on the thread that made this
// object. Destroying the object stops the work and waits for its thread; no answer comes then.
class BackgroundFetch final : public QObject
{
    Q_OBJECT

public:
    using Report = std::function<void(const FetchProgress &)>;
    // The work, on its thread: it looks at `stopped` between pieces, and may call `report` as
    // often as it likes.
    using Work = std::function<FetchAnswer(const std::atomic_bool &stopped, const Report &report)>;

    BackgroundFetch(Work work, Report progress, std::function<void(const FetchAnswer &)> done,
        QObject *parent = nullptr);
    ~BackgroundFetch() override;

private:
    std::atomic_bool m_stopped = false;
    std::unique_ptr<QThread> m_thread;
};
