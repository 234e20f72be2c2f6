#pragma once

#include "history/batch_record.h"

#include <QObject>
#include <QStringList>
#include <variant>

class BatchRecorder;
class RunBar;

// What the run bar offers as a batch: nothing, the chosen file of several molecules after its
// refusal ("作为批量计算运行（N 个分子）"), or the newest batch that did not finish
// ("继续批量计算"). Taking it asks for the run; a new choice withdraws it.
class BatchOffer final : public QObject
{
    Q_OBJECT

public:
    BatchOffer(RunBar &bar, BatchRecorder &recorder, QObject *parent = nullptr);

    void offer_file(const QStringList &inputs, qsizetype molecules);
    // The newest batch that did not finish, said in the pane, if there is one.
    void offer_unfinished();
    void withdraw();
    void take();

signals:
    void run_requested(const QStringList &inputs);
    void resume_requested(const StoredBatch &batch);
    void message(const QString &text);

private:
    void offer(std::variant<std::monostate, QStringList, StoredBatch> offered, const QString &text);

    RunBar &m_bar;
    BatchRecorder &m_recorder;
    std::variant<std::monostate, QStringList, StoredBatch> m_offered;
};
