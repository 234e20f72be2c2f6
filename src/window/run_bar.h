#pragma once

#include "calc/run_control.h"

#include <QFrame>

class QLabel;
class QPushButton;
class RunProgress;

// The row under the settings: the run button (it reads "停止计算" while xtb runs or its
// structure is exported) with the conformer search beside it, the status text, the progress of the
// running xtb, the offer to run a refused file of several molecules as a batch, and the button that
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
    // A batch to start: "作为批量计算运行（N 个分子）" after a file of several molecules was
    // refused, "继续批量计算" for one cut short; an empty text hides it.
    void offer_batch(const QString &text);
    // "构象搜索…" can start only with one file chosen and nothing running.
    void offer_conformer_search(bool one_file);
    RunProgress *progress() const { return m_progress; }

signals:
    void run_pressed();
    void stop_pressed();
    void fetch_pressed();
    void unfollow_pressed();
    void batch_pressed();
    void conformer_pressed();

private:
    RunState m_state = RunState::Idle;
    QPushButton *m_run = nullptr;
    QLabel *m_status = nullptr;
    RunProgress *m_progress = nullptr;
    QPushButton *m_fetch = nullptr;
    QPushButton *m_unfollow = nullptr;
    QPushButton *m_batch = nullptr;
    QPushButton *m_conformers = nullptr;
    bool m_one_file = false;
};
