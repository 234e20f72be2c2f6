#pragma once

// The store in a program of its own, for what a second process shows: the test program started
// again with "--child" and one of the tasks below.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <memory>

// Runs the child's task; gives its exit status.
int run_store_child(const QStringList &arguments);

// The test program as a child doing `arguments`; its error output goes to the test's.
inline std::unique_ptr<QProcess> start_store_child(const QStringList &arguments)
{
    auto child = std::make_unique<QProcess>();
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(),
        QStringList{QStringLiteral("--child")} + arguments);
    child->waitForStarted();
    return child;
}

// The child's next line, without its end; empty when the child ended first.
inline QString next_line(QProcess &child)
{
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(60000))
            return {};
    }
    return QString::fromUtf8(child.readLine()).trimmed();
}
