#pragma once

#include "calc/run_control.h"

#include <QFrame>

class QLabel;
class QPushButton;
class RunProgress;

// The row under the settings: the run button (it reads "停止计算" while xtb runs or its
// structure is exported), the status text, the progress of the running xtb and the button that
// fetches the results of cluster jobs from earlier sessions, with the one that drops such a job.
class RunBar final : public QFrame
{
    Q_OBJECT

public:
    explicit RunBar(QWidget *parent = nullptr);

    void show_state(RunState state);
    void set_status(const QString &text);
    // Offered only while jobs of earlier sessions wait on a cluster.
    void offer_fetch(bool jobs_waiting);
    RunProgress *progress() const { return m_progress; }

signals:
    void run_pressed();
    void stop_pressed();
    void fetch_pressed();
    void unfollow_pressed();

private:
    RunState m_state = RunState::Idle;
    QPushButton *m_run = nullptr;
    QLabel *m_status = nullptr;
    RunProgress *m_progress = nullptr;
    QPushButton *m_fetch = nullptr;
    QPushButton *m_unfollow = nullptr;
};
