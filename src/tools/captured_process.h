#pragma once

#include "tools/obabel.h"

#include <QObject>
#include <QProcess>

// A program run without blocking the window, its output and error captured apart. `finished`
// fires exactly once, after start() has returned, also when the program could not start.
class CapturedProcess final : public QObject
{
    Q_OBJECT

public:
    explicit CapturedProcess(QObject *parent = nullptr);
    ~CapturedProcess() override;

    void start(const QString &program, const QStringList &arguments);

signals:
    void finished(const CapturedRun &run);

private:
    void finish(const CapturedRun &run);

    QProcess m_process;
    bool m_finished = false;
};
